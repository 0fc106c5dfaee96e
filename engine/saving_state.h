#pragma once
// Whether a webcam's pictures are being saved, as its last save found, for the error log: it
// hears once when saving starts to fail, with the reason (a full disk, a read-only folder, a
// folder deleted or replaced by a file), and once when it works again, never for each picture,
// so that a disk full for hours leaves two entries. Saving itself goes on trying with every
// picture. Main thread only, like the saves.

#include <string>

namespace engine {

class terrorlog;

class SavingState {
public:
    // The result of one write of a picture into the webcam's folder: error 0 when the picture
    // was written, else the errno that failed it. The entries go to log (none: nothing is told):
    //   "<date and time> - <name> > Error saving picture: <reason>"
    //   "<date and time> - <name> > Pictures saved again"
    // each followed by " ". A failure is told while the log is on: a log switched on while
    // saving fails hears of it at the next failure, and "saved again" follows only a failure told.
    void Saved(int error, const std::string& webcamName, terrorlog* log);

private:
    bool FFailureTold = false;
};

}  // namespace engine
