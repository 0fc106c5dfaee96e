/*
 * Writes the two logs' files. Each error entry is one appended write, and the debug log's kept
 * lines replace its file whole before being cleared. JoinLines ends every line with a line feed
 * for both.
 */
#include "engine/logs.h"

#include "platform/clock.h"
#include "platform/fd_io.h"
#include "platform/program_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace engine {
namespace {

// The last line gets its line feed too: {"a","b"} gives "a\nb\n", and no lines give an empty
// string.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

terrorlog::terrorlog() : FFileName(platform::ProgramFolder() + "errors.txt") {}

void terrorlog::Add(const std::vector<std::string>& lines) {
    if (!FEnabled || FFileName.empty()) return;
    // One append of the whole entry: earlier entries are never read or rewritten, and the
    // entry's lines stay together.
    const std::string text = JoinLines(lines);
    // O_APPEND places each write at the file's end as it happens.
    const int fd = ::open(FFileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    platform::WriteAll(fd, text.data(), text.size());
    ::close(fd);
}

std::string ErrorEntryHead(const std::string& webcamName) {
    const platform::DateTimeParts p = platform::DecodeDateTime(platform::Now());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text + (" - " + webcamName + " > ");
}

void tdebuglog::Save() {
    // A failed open writes nothing, yet the lines are still cleared.
    std::ofstream out(FFileName, std::ios::binary | std::ios::trunc);
    out << JoinLines(FLines);
    FLines.clear();
}

}  // namespace engine
