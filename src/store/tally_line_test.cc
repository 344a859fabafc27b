/*
 * Pins down the text form of tally lines, reading first and then each way of writing. Odd lines
 * matter as much as regular ones here, because a rewrite has to carry over text that it did not
 * write itself. The expected strings spell out every blank and line end, and the last test joins
 * both sides by reading a written line.
 */
#include "store/tally_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zota {
namespace {

TEST(TallyLineTest, ReadsByTheFirstColonAndTheFirstSemicolonAfterIt) {
  // In "7 ; 5" the ";" is not even looked for, as there is no ":", so start and current are both
  // 0. Blanks inside a number are skipped: "1 0" reads as 10.
  static const struct {
    const char* line;
    bool complete;
    const char* head;
    double conference, start, current;
  } cases[] = {
      {"3: 150 ; 162 ", true, "3:", 3, 150, 162},
      {"12: 40 ; 45 ", true, "12:", 12, 40, 45},
      {"3: 150 ; 90 ", true, "3:", 3, 150, 90},  // current below start
      {"2:150;162", true, "2:", 2, 150, 162},
      {"  5  :  1 0 ;  2 0 ", true, "  5  :", 5, 10, 20},  // blanks anywhere
      {"1: 9999999 ; 9999999 ", true, "1:", 1, 9999999, 9999999},
      {"1: 2147483647 ;-2147483648 ", true, "1:", 1, 2147483647, -2147483648.0},
      {"3: 150 ; 162 ; 170 ", true, "3:", 3, 150, 162},  // only the first ";" splits
      {"5;1:2;3", true, "5;1:", 5, 2, 3},                // a ";" before the ":"
      {"4;10:20", false, "4;10:", 4, 20, 0},             // no ";" after the ":"
      {"7", false, "7", 7, 0, 0},                        // no ":" at all
      {"7 ; 5", false, "7 ; 5", 7, 0, 0},
      {"", false, "", 0, 0, 0},
      {"X: 1 ; 2 ", true, "X:", 0, 1, 2},
  };
  // The line is quoted in the message so that an empty one, or blanks at its ends, can be seen.
  for (const auto& c : cases) {
    TallyLineParts parts = SplitTallyLine(c.line);
    EXPECT_EQ(parts.complete(), c.complete) << '"' << c.line << '"';
    EXPECT_EQ(parts.Head(), c.head) << '"' << c.line << '"';
    EXPECT_EQ(parts.Conference(), c.conference) << '"' << c.line << '"';
    EXPECT_EQ(parts.Start(), c.start) << '"' << c.line << '"';
    EXPECT_EQ(parts.Current(), c.current) << '"' << c.line << '"';
  }
}

TEST(TallyLineTest, WritesANewLine) {
  std::string out = "1: 5 ; 9 \r\n";
  // The string already holds a line, which must stay in front of the new one.
  AppendNewTallyLine(out, 3, 150, 150);
  EXPECT_EQ(out, "1: 5 ; 9 \r\n3: 150 ; 150 \r\n");

  out.clear();
  // A minus takes the place of the leading blank: "100:-1", but "3: 150". The extremes of int32
  // also try the longest numbers.
  AppendNewTallyLine(out, 100, -1, std::numeric_limits<std::int32_t>::max());
  AppendNewTallyLine(out, 12345, std::numeric_limits<std::int32_t>::min(), 0);
  EXPECT_EQ(out, "100:-1 ; 2147483647 \r\n12345:-2147483648 ; 0 \r\n");
}

TEST(TallyLineTest, ReplacesTheCurrentPointerKeepingTheStartTextByteForByte) {
  // "&H96" and "1.5E+07" would come out as other text if the start were read and printed again, so
  // they show that it is copied. In "5;1:2;3" the cut falls before the ":", which is lost with the
  // rest.
  static const struct {
    const char* old_line;
    std::int32_t current;
    const char* written;
  } cases[] = {
      {"3: 150 ; 162 ", 170, "3: 150 ; 170 \r\n"},
      {"3: 150 ; 162 ", 90, "3: 150 ; 90 \r\n"},
      {" 03 :&H96  ;162", 170, " 03 :&H96  ; 170 \r\n"},
      {"7: 1.5E+07 ; 15000001 ", 15000002, "7: 1.5E+07 ; 15000002 \r\n"},
      {"5;1:2;3", 9, "5; 9 \r\n"},  // the first ";" of the line, wherever it stands
  };
  for (const auto& c : cases) {
    std::string out;
    AppendWithCurrentPointer(out, c.old_line, c.current);
    EXPECT_EQ(out, c.written) << c.old_line;
  }
}

TEST(TallyLineTest, WritesALineAgainFromValues) {
  std::string out;
  AppendFromValues(out, "12:", 40, 45);
  // The head's blanks and zeros survive, though its number is just 3.
  AppendFromValues(out, " 003 :", 170, 170);
  // The smallest int32 is written as a difference because 2147483648, without its minus, does not
  // fit a 32-bit int.
  AppendFromValues(out, "1:", 2147483647, -2147483647 - 1);
  EXPECT_EQ(out, "12: 40 ; 45 \r\n 003 : 170 ; 170 \r\n1: 2147483647 ;-2147483648 \r\n");
}

TEST(TallyLineTest, WhatIsWrittenReadsBack) {
  std::string out;
  AppendNewTallyLine(out, 12, 40, 45);
  // The splitter expects a line without its line end, so the CR LF is taken off first.
  TallyLineParts parts = SplitTallyLine(std::string_view(out).substr(0, out.size() - 2));
  EXPECT_EQ(parts.Conference(), 12);
  EXPECT_EQ(parts.Start(), 40);
  EXPECT_EQ(parts.Current(), 45);
}

}  // namespace
}  // namespace zota
