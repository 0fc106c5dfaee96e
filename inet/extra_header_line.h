#pragma once
// Extra request header lines that come from outside the program's code: a webcam's
// "addhead.txt", the "ADDH=" lines of an imported list, the lines typed in the header editor.
// They go into the request head as they are, so each one is checked first: a line that is not
// one plain "name: value" line could end the head early, start another header or a whole other
// request, or make the server refuse every request of the webcam.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace inet {

// A longer line is no header line a webcam needs; it is left out.
inline constexpr std::size_t kMaxExtraHeaderLineBytes = 1000;
// Lines after this many are left out, so the extra lines of one request stay within
// kMaxExtraHeaderLines * kMaxExtraHeaderLineBytes bytes.
inline constexpr std::size_t kMaxExtraHeaderLines = 50;

// Whether line is one well-formed header line of at most kMaxExtraHeaderLineBytes bytes: a
// name of token characters (letters, digits and !#$%&'*+-.^_`|~), a colon directly after it,
// then a value of visible ASCII characters, blanks and bytes from 0x80 on (Windows-1252
// letters). An empty line, and any CR, LF, NUL, tab or other control character, fail it.
bool IsSendableHeaderLine(std::string_view line);

// The lines that may go into a request: those of lines that pass IsSendableHeaderLine, in
// order, the first kMaxExtraHeaderLines of them.
std::vector<std::string> SendableHeaderLines(const std::vector<std::string>& lines);

}  // namespace inet
