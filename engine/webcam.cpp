/*
 * Implements one webcam: its two definition records, kept behind a lock and written to the data
 * folder on each change, and its life cycle across the manager's wait list, its fetch queue and,
 * for stream webcams, the webcam's own stream thread. Start puts a still webcam on the queue or
 * the wait list. After each turn, ScheduleNext chooses between a pause, the wait list and the
 * queue, slowing down idle non-favourites. Pause and Stop take the webcam off both lists, and Stop
 * also waits for a fetch or stream thread to let go. Status reaches FOnStatus directly from the
 * main thread, or through a posted call from other threads.
 */
#include "engine/webcam.h"

#include "engine/definition_files.h"
#include "engine/http_date.h"
#include "engine/picture_folder.h"
#include "engine/webcam_folder.h"
#include "engine/webcam_manager.h"
#include "engine/webcam_workers.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/safe_name.h"

#include <chrono>

namespace engine {
namespace {

// Appends '/' only when it is missing: "cams" and "cams/" both give "cams/", and an empty folder
// gives "/".
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

twebcam::twebcam(twebcammanager& manager, TWebcamStatusEvent onStatus, TWebcamPictureEvent onStreamPicture,
                 TWebcamPictureEvent onPicture, const TWebcamDef1Rec& rec2, const TWebcamDefRec& rec, int recordNo,
                 const std::string& dataDir)
    : twebcam(manager, std::move(onStatus), std::move(onStreamPicture), std::move(onPicture), rec2, rec, recordNo,
              dataDir, true) {}

twebcam::twebcam(twebcammanager& manager, TWebcamStatusEvent onStatus, TWebcamPictureEvent onStreamPicture,
                 TWebcamPictureEvent onPicture, const TWebcamDef1Rec& rec2, const TWebcamDefRec& rec, int recordNo,
                 const std::string& dataDir, bool readHeader)
    : FManager(manager),
      FRunning(manager.FRunningCount),
      FFolder(WithSlash(dataDir)),
      FRecordNo(recordNo),
      FDisplayCell(recordNo),
      FCellWebcam(recordNo),
      FOnPicture(std::move(onPicture)),
      FOnStreamPicture(std::move(onStreamPicture)),
      FOnStatus(std::move(onStatus)),
      FRec(rec),
      FRec2(rec2) {
    // The folder is made before the header is read. readHeader is false for a new webcam, which
    // has no header.txt yet.
    EnsureFolder(FFolder, Name());
    if (readHeader && !Folder().empty())
        ReadHeaderDates(ReadTextLines(Folder() + "header.txt"));  // missing or broken: dates stay 0
}

std::unique_ptr<twebcam> twebcam::CreateNew(twebcammanager& manager, TWebcamStatusEvent onStatus,
                                            TWebcamPictureEvent onStreamPicture, TWebcamPictureEvent onPicture,
                                            const TWebcamDef1Rec& rec2, const TWebcamDefRec& rec, int recordNo,
                                            const std::string& dataDir) {
    // The private constructor is used without reading a header, then both records are written so
    // the folder holds the definition from the start.
    auto webcam = std::unique_ptr<twebcam>(new twebcam(manager, std::move(onStatus), std::move(onStreamPicture),
                                                       std::move(onPicture), rec2, rec, recordNo, dataDir, false));
    webcam->WriteRecord();
    webcam->WriteRecord2();
    return webcam;
}

twebcam::~twebcam() { Stop(); }

TWebcamDefRec twebcam::Rec() const {
    // Copies are taken under FRecLock, so a reader never sees a record that SetRecord or
    // SetRecord2 has only half assigned.
    std::lock_guard lock(FRecLock);
    return FRec;
}

TWebcamDef1Rec twebcam::Rec2() const {
    std::lock_guard lock(FRecLock);
    return FRec2;
}

std::string twebcam::Name() const {
    std::lock_guard lock(FRecLock);
    return FRec.Name.str();
}

bool twebcam::Favourite() const {
    std::lock_guard lock(FRecLock);
    return FRec2.Favourite != 0;
}

bool twebcam::Enabled() const {
    std::lock_guard lock(FRecLock);
    return FRec.Enabled != 0;
}

std::uint8_t twebcam::GetWebcamType() const {
    std::lock_guard lock(FRecLock);
    return FRec.WebcamType;
}

// The subfolder is derived from the current name on each call, so it follows a rename at once.
std::string twebcam::Folder() const { return platform::SafeSubfolder(FFolder, Name()); }

void twebcam::SetRecord(const TWebcamDefRec& rec) {
    // The old record is copied first because the rename, the URL notice and both comparisons need
    // the values from before the change.
    const TWebcamDefRec old = Rec();
    if (rec.Name.view() != old.Name.view())
        RenameWebcamFolder(FFolder, old.Name.str(), rec.Name.str());  // failure is not reported
    {
        std::lock_guard lock(FRecLock);
        FRec = rec;
    }
    if (rec.PictureURL.view() != old.PictureURL.view())
        FManager.PictureUrlChanged(FRecordNo, old.PictureURL.view(), rec.PictureURL.view());
    WriteRecord();
}

void twebcam::SetRecord2(const TWebcamDef1Rec& rec2) {
    {
        std::lock_guard lock(FRecLock);
        FRec2 = rec2;
    }
    WriteRecord2();
}

void twebcam::WriteRecord() { WriteDefRecord(FFolder, FRecordNo, Rec()); }
void twebcam::WriteRecord2() { WriteDef1Record(FFolder, FRecordNo, Rec2()); }

void twebcam::SetEnabled(bool enabled) {
    if ((Rec().Enabled != 0) == enabled) return;
    // Disabling stops the webcam before the flag is cleared; enabling only sets the flag and does
    // not start it.
    if (!enabled) Stop();
    {
        std::lock_guard lock(FRecLock);
        FRec.Enabled = enabled ? 1 : 0;
    }
    WriteRecord();
}

void twebcam::SetFavourite(bool favourite) {
    if (Favourite() == favourite) return;
    {
        std::lock_guard lock(FRecLock);
        FRec2.Favourite = favourite ? 1 : 0;
    }
    WriteRecord2();
}

void twebcam::Report(std::uint8_t status) const {
    if (FOnStatus) FOnStatus(FRecordNo, status);
}

void twebcam::Start() {
    if (Rec().Enabled == 0 || FRunning) return;
    FStopping = false;
    FRunning = true;
    // A stream webcam runs on its own thread and never uses the queue or the wait list.
    if (GetWebcamType() == kWebcamTypeStream) {
        Report(kStatusPicture);
        FStreamThread = FManager.CreateStreamThread(*this);
        FStreamThread->Resume();
        return;
    }
    EnsureFolder(FFolder, Name());
    // A still webcam that was resting goes on resting for a full slow-scan interval from now
    // instead of fetching at once. Due times are in days, so SlowScanRefresh is converted from
    // minutes.
    if (FResting) {
        FDueTime = platform::MonotonicNow() + platform::DaysFromMinutes(FManager.FSettings.SlowScanRefresh);
        WaitForDueTime();
    } else {
        QueueNow();
    }
}

void twebcam::WaitForDueTime() {
    Report(kStatusWaiting);
    FManager.AddToWaitList(*this);
}

void twebcam::PauseUntil(platform::TDateTime until) { FManager.AddToWaitList(*this, until); }

void twebcam::QueueNow() {
    // Reported before queueing, so a fetch thread's own status can never be overwritten.
    Report(kStatusQueued);
    FManager.QueueWebcam(*this);
}

void twebcam::LeaveLists() {
    // The wait list first: a webcam the scheduler is moving into a queue is then in the queue.
    FManager.RemoveFromWaitList(*this);
    FManager.Unqueue(*this);
}

void twebcam::Pause() {
    // Stream webcams cannot pause. A paused webcam stays running, and FStopping makes ScheduleNext
    // report it as stopped instead of scheduling it again.
    if (!FRunning || FStreamThread) return;
    FStopping = true;
    LeaveLists();
}

void twebcam::Stop() {
    if (!FRunning) return;
    // Both flags are set before the thread or the fetch is ended, so a PostStatusReport or
    // ScheduleNext that runs meanwhile sees the webcam as stopping.
    FStopping = true;
    FRunning = false;
    if (FStreamThread) {
        // The request is interrupted first, so a blocking transfer ends and the thread gets to see
        // Terminate.
        FStreamThread->InterruptRequest();
        FStreamThread->Terminate();
        // Stopped from inside one of the stream thread's own calls: it cannot end before that
        // call returns, so the manager waits for it later.
        if (platform::Dispatcher::Main().IsServing(FStreamThread->ThreadId())) {
            FManager.RetireStreamThread(std::move(FStreamThread));
        } else {
            FStreamThread->WaitFor();
            FStreamThread.reset();
        }
    } else {
        LeaveLists();
        if (FBusy) {
            FManager.AbortFetch(*this);
            // The fetch thread ends its turn through calls on this thread: keep running them.
            // A holder that is itself waiting for a call running now lets go once that call
            // returns; waiting for it here would never end.
            platform::Dispatcher::Main().WaitUntil(
                [this] { return !FBusy || FManager.HolderIsWaitingForMain(*this); }, std::chrono::milliseconds(10));
        }
    }
    // Reported on every stop of a running webcam, whether a stream thread, a fetch or neither was
    // active.
    Report(kStatusStopped);
}

void twebcam::ScheduleNext() {
    // The pause is taken and cleared on every call, even when the webcam no longer runs, so an old
    // pause never carries into the next run.
    const platform::TDateTime pausedUntil = FPausedUntil.exchange(0);
    if (!FRunning || FStreamThread) return;
    if (FStopping) {
        Report(kStatusStopped);
        return;
    }
    FResting = false;
    const twebcamscansettings& settings = FManager.FSettings;
    const platform::TDateTime now = platform::MonotonicNow();
    if (!Favourite() && settings.SlowScanOn) {
        // idle is the time since the last new picture plus how far the server's date ran ahead of
        // Last-Modified. For example, 10 minutes since the last new picture and a picture modified
        // 50 minutes before the server date give 60 minutes, which rests a webcam when
        // SlowScanIdle is 30.
        platform::TDateTime idle = FLastNewPicture != 0 ? platform::Now() - FLastNewPicture : 0;
        if (FLastModified != 0 && FServerDate != 0) idle += FServerDate - FLastModified;
        if (idle > platform::DaysFromMinutes(settings.SlowScanIdle)) {
            FDueTime = now + platform::DaysFromMinutes(settings.SlowScanRefresh);
            FResting = true;
        }
    }
    // A pause that ends later than now wins. Otherwise the webcam waits while its due time has not
    // yet passed, and it is queued only once that time is over.
    if (pausedUntil > now) PauseUntil(pausedUntil);
    else if (now <= FDueTime) WaitForDueTime();
    else QueueNow();
}

void twebcam::SetTurnDueTime() {
    const TWebcamDefRec rec = Rec();
    const twebcamscansettings& settings = FManager.FSettings;
    int seconds = rec.Refresh;
    // Favourites with favourite refresh on use the shorter of their own refresh and FavRefresh:
    // 300 s with FavRefresh 60 gives 60 s, while 30 s stays 30 s.
    if (Favourite() && settings.FavRefreshOn && seconds > settings.FavRefresh) seconds = settings.FavRefresh;
    FDueTime = platform::MonotonicNow() + platform::DaysFromSeconds(seconds);
}

bool twebcam::PostStatusReport(std::uint8_t status) {
    // The generation is read before the run flags: a webcam is freed only after a stop cleared
    // them, and the generation changes after that, so a report queued for a running webcam
    // sees the change if the webcam is freed before the report runs.
    const unsigned generation = FManager.WebcamGeneration();
    if (!FRunning || FStopping) return false;
    platform::Dispatcher::Main().Post(
        [this, &manager = FManager, alive = FManager.AliveFlag(), generation, status] {
            if (!*alive || manager.WebcamGeneration() != generation || !FOnStatus) return;
            try {
                FOnStatus(FRecordNo, status);
            } catch (...) {
                // The receiver's failure; the webcam's next report tells its status again.
            }
        });
    return true;
}

void twebcam::ReadHeaderDates(const std::vector<std::string>& lines) {
    const HeaderDates dates = engine::ReadHeaderDates(lines);
    FServerDate = dates.serverDate;
    FLastModified = dates.lastModified;
}

bool twebcam::GetLatestImage(std::unique_ptr<twebcampicture>& picture, std::string& fileName) {
    fileName.clear();
    // A picture held in memory is decoded without touching a file, and fileName stays empty.
    // Otherwise the newest saved file is read, and false means there is none or it could not be
    // read.
    if (FPicture) {
        picture = FManager.DecodePicture(*FPicture);
        return true;
    }
    const std::string folder = Folder();
    // NewestPath is asked only for a non-empty folder; an empty one counts as having no picture.
    const std::string latest = folder.empty() ? std::string() : FNewestSaved.NewestPath(folder);
    if (latest.empty()) return false;
    std::string bytes;
    if (!ReadPictureFile(latest, bytes)) return false;
    fileName = latest;
    picture = FManager.DecodePicture(std::move(bytes));
    return true;
}

}  // namespace engine
