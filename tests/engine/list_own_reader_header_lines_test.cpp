// The "ADDH=" lines of a list in the program's own format: only sendable header lines are taken
// for the webcam's "addhead.txt", whatever else the file holds.

#include "engine/list_readers.h"
#include "inet/extra_header_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The extra lines of the one webcam a list of one block with these ADDH= values gives.
Lines ImportedLines(const Lines& values) {
    std::string text = "ENCODE\r\nSTART\r\nPREF=http://cams.example/a.jpg\r\n";
    for (const std::string& value : values) text += "ADDH=" + value + "\r\n";
    text += "ENDWC\r\n";
    engine::twebcamstaticlist list;
    EXPECT_EQ(0, engine::ParseOwnList(text, list));  // a refused line is no error of the list
    EXPECT_EQ(1u, list.size());
    return list.empty() || !list[0].FHeaderLines ? Lines{} : *list[0].FHeaderLines;
}

TEST(OwnListHeaderLines, OnlySendableLinesAreTaken) {
    EXPECT_EQ(ImportedLines({"X-First: 1", "", "GET /smuggled HTTP/1.0", "Host: evil.example", "X-Cr: a\rb",
                             "X-Long: " + std::string(inet::kMaxExtraHeaderLineBytes, 'x'), "X-Last: 2"}),
              (Lines{"X-First: 1", "Host: evil.example", "X-Last: 2"}));
    EXPECT_EQ(ImportedLines({"", "no colon"}), Lines{});
}

TEST(OwnListHeaderLines, LinesBeyondTheLimitAreLeftOut) {
    Lines values;
    for (std::size_t i = 0; i <= inet::kMaxExtraHeaderLines; ++i) values.push_back("X-" + std::to_string(i) + ": v");
    const Lines taken = ImportedLines(values);
    ASSERT_EQ(inet::kMaxExtraHeaderLines, taken.size());
    EXPECT_EQ(values[inet::kMaxExtraHeaderLines - 1], taken.back());
}

}  // namespace
