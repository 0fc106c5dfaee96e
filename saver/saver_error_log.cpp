/*
 * Sends a saver error to two places: one line with a prefix on stderr, and an entry stamped with
 * the local date and time in the error log. The log is switched on for this entry whatever its own
 * setting.
 */
#include "saver/saver_error_log.h"

#include "engine/logs.h"

#include <QDateTime>

#include <cstdio>

namespace saver {

void LogSaverError(const std::string& text) {
    std::fprintf(stderr, "ovlsaver: %s\n", text.c_str());
    engine::terrorlog log;
    log.FEnabled = true;
    const std::string when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    log.Add({when + " - Orvello Screen Saver > " + text, " "});
}

}  // namespace saver
