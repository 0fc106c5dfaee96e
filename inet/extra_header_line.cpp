/*
 * Checks extra request header lines before they are sent: a line passes when it fits
 * kMaxExtraHeaderLineBytes, has a name of token characters before its first colon, and its value
 * holds only printable or high bytes; SendableHeaderLines keeps passing lines in order.
 */
#include "inet/extra_header_line.h"

#include <algorithm>

namespace inet {

namespace {

bool IsTokenChar(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A tab is legal in a value but no webcam needs one, and the list format has always refused it.
bool IsValueChar(unsigned char c) { return c >= 0x80 || (c >= 0x20 && c != 0x7F); }

}  // namespace

bool IsSendableHeaderLine(std::string_view line) {
    if (line.size() > kMaxExtraHeaderLineBytes) return false;
    const std::size_t colon = line.find(':');
    // A leading colon means an empty name, as in ": x"; a line with no colon has no name at all.
    if (colon == 0 || colon == std::string_view::npos) return false;
    const auto bytes = [](std::string_view part) {
        // Read as unsigned so that bytes of 0x80 and above compare high instead of negative.
        return std::basic_string_view<unsigned char>(reinterpret_cast<const unsigned char*>(part.data()), part.size());
    };
    // An empty value passes, so "X-A:" is sendable.
    return std::ranges::all_of(bytes(line.substr(0, colon)), IsTokenChar) &&
           std::ranges::all_of(bytes(line.substr(colon + 1)), IsValueChar);
}

std::vector<std::string> SendableHeaderLines(const std::vector<std::string>& lines) {
    std::vector<std::string> sendable;
    for (const std::string& line : lines) {
        // The cap counts kept lines, so a refused line does not use up a place.
        if (sendable.size() == kMaxExtraHeaderLines) break;
        if (IsSendableHeaderLine(line)) sendable.push_back(line);
    }
    return sendable;
}

}  // namespace inet
