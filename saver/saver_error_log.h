#pragma once
// The screen saver's own troubles (a lock it could not take, a lock file it had to set right)
// go where the program's errors go: an entry in the error log "errors.txt" of the program
// folder, whose user would otherwise never learn why no pictures come; and, for a daemon's
// log, one line on stderr. The saver has no switch for the log: these entries are rare and
// always written.

#include <string>

namespace saver {

// Appends the entry "<date and time> - Orvello Screen Saver > <text>" and a line holding one blank.
void LogSaverError(const std::string& text);

}  // namespace saver
