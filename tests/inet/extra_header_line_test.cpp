// Which extra request lines may go into a request: one plain "name: value" line each, within
// the length and count limits.

#include "inet/extra_header_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using inet::kMaxExtraHeaderLineBytes;
using inet::kMaxExtraHeaderLines;

TEST(ExtraHeaderLineTest, OnlyOnePlainNameValueLineIsSendable) {
    const struct {
        std::string line;
        bool sendable;
    } cases[] = {
        {"Cookie: somecookie=value", true},
        {"X-Empty:", true},                                  // an empty value is a value
        {"Referer:http://x/", true},                         // no blank after the colon
        {"Accept-Language:  fr, en;q=0.5 ", true},           // blanks inside and at the end
        {"X-Name: Gen\xE8ve \x80\xFF", true},               // Windows-1252 letters
        {"!#$%&'*+-.^_`|~09azAZ: v", true},                  // every kind of token character
        {"X-Colons: a:b:c", true},
        {"", false},                                         // ends the request head early
        {" Cookie: a", false},                               // a continuation of the line before
        {"Cookie : a", false},                               // a blank in the name
        {": a", false},
        {"no colon here", false},
        {"X-Cr: a\rInjected: b", false},
        {"X-Lf: a\nGET /smuggled HTTP/1.0", false},
        {"X-Nul: a\0b"s, false},
        {"X-Tab: one\ttwo", false},
        {"X-Esc: \x1B[2J", false},
        {"X-Del: \x7F", false},
        {"X(y): a", false},                                  // a separator in the name
        {"X-\xE9t\xE9: a", false},                           // the name is ASCII
        {"X-Long: " + std::string(kMaxExtraHeaderLineBytes - 8, 'x'), true},
        {"X-Long: " + std::string(kMaxExtraHeaderLineBytes - 7, 'x'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sendable, inet::IsSendableHeaderLine(c.line)) << ::testing::PrintToString(c.line);
}

TEST(ExtraHeaderLineTest, SendableLinesKeepTheirOrderUpToTheLimit) {
    EXPECT_EQ(inet::SendableHeaderLines({"X-First: 1", "", "GET /smuggled HTTP/1.0", "Host: evil.example", "",
                                         "X-Cr: a\rb", "X-Last: 2"}),
              (std::vector<std::string>{"X-First: 1", "Host: evil.example", "X-Last: 2"}));

    // Left-out lines do not count towards the limit.
    std::vector<std::string> many{"bad line"};
    for (std::size_t i = 0; i < kMaxExtraHeaderLines + 5; ++i) many.push_back("X-" + std::to_string(i) + ": v");
    const std::vector<std::string> sent = inet::SendableHeaderLines(many);
    ASSERT_EQ(kMaxExtraHeaderLines, sent.size());
    EXPECT_EQ("X-0: v", sent.front());
    EXPECT_EQ("X-" + std::to_string(kMaxExtraHeaderLines - 1) + ": v", sent.back());
}

}  // namespace
