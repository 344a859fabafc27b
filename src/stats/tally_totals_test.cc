/*
 * Checks the tally reading from the bottom up: how content is cut into lines, what one line
 * yields, and what a whole file adds up to. A line has the form "conference: first pointer ;
 * second pointer", and its messages read are the second pointer minus the first. Expected failures
 * are Failure exceptions, with kOverflow checked by code where a total or pointer leaves 32 bits.
 */
#include "stats/tally_totals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "testing/failure_matchers.h"
#include "textio/text_to_number.h"

namespace zota {
namespace {

std::vector<std::string> Lines(std::string_view content) {
  LineScanner scanner(content);
  std::vector<std::string> lines;
  std::string_view line;
  while (scanner.Next(line)) lines.emplace_back(line);
  return lines;
}

TEST(LineScannerTest, ReadsLinesAsLineReadsDo) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines(""), V{});
  EXPECT_EQ(Lines("1: 5 ; 9 \r\n"), V{"1: 5 ; 9 "});
  EXPECT_EQ(Lines("a\r\n\r\nb"), (V{"a", "", "b"}));  // empty line; last line unended
  EXPECT_EQ(Lines("a\rb\r\r\n"), (V{"a", "b", ""}));  // CR alone ends a line too
  EXPECT_EQ(Lines("a\nb\r\n"), V{"a\nb"});            // a LF alone stays in the line
  // The literal is split after \x1a because a hex escape would otherwise take the following b as
  // one more digit.
  EXPECT_EQ(Lines("a\r\n\x1a"
                  "b\r\n"),
            V{"a"});  // nothing after a Ctrl-Z
  // The length 15 is given because the text holds NUL characters, at which a plain literal would
  // end. The scanner drops them: "1", NUL, ": 5 ;", NUL, " 9" reads as "1: 5 ; 9".
  EXPECT_EQ(Lines(std::string("1\0: 5 ;\0 9\r\nx\r\n", 15)), (V{"1: 5 ; 9", "x"}));
}

TEST(TallyFileTotalTest, SumsMessagesReadOfLinesWithPointers) {
  static const struct {
    const char* content;
    std::int32_t total;
  } cases[] = {
      {"3: 150 ; 162 \r\n5: 40 ; 45 \r\n", 17},
      {"3: 150 ; 150 \r\n", 0},
      {"3: 150 ; 140 \r\n5: 40 ; 45 \r\n", -5},
      {"3: 150 ; 162 \r\n\r\n4: 1 ; 2 \r\n", 13},  // an empty line adds nothing
      {"3 150 ; 162 \r\n4: 1 2 \r\n", 0},          // no ":", no ";" after it
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TallyFileTotal(c.content), c.total) << c.content;
}

TEST(TallyFileTotalTest, OverflowsOutside32Bits) {
  // The first case is 0 - (-2147483648) = 2147483648, one above the largest 32-bit value, although
  // both pointers fit.
  for (const char* content : {"1:-2147483648 ; 0 \r\n",                           // the difference
                              "1: 0 ; 2147483648 \r\n",                           // a pointer
                              "1: 0 ; 2000000000 \r\n2: 0 ; 2000000000 \r\n"}) {  // the sum
    EXPECT_THAT([&] { TallyFileTotal(content); }, ThrowsFailure(kOverflow)) << content;
  }
}

TEST(ReadTallyLineTest, ReadsEveryFieldAsTheGeneralNumberReadingDoes) {
  for (const char* field :
       {" 150 ",        "150",          "-7 ",   " 0 ", "-0",  " 999999999 ", " 1000000000 ",
        " 2147483647 ", "-2147483648 ", " 1 2 ", "+5",  "- 5", " 1e3 ",       "&H10",
        " 2.5 ",        " 3.5 ",        ".5",    "",    " ",   "-",           "x",
        " 12x ",        "\t4",          "007"}) {
    SCOPED_TRACE(std::string("[") + field + "]");
    const double general = TextToNumber(field);
    std::optional<TallyReading> reading =
        ReadTallyLine(SplitTallyLine(std::string("1: 0 ;") + field));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->messages_read, ToInteger32(general));
    const std::string line = std::string(field) + ": 0 ; 0 ";
    TallyLineParts parts = SplitTallyLine(line);
    // The same field now stands as the conference number, which has to fit 16 bits: " 999999999 "
    // passes above as a pointer but throws here.
    if (general >= -32768 && general <= 32767) {
      EXPECT_EQ(ReadTallyLine(parts)->conference, ToInteger16(general));
    } else {
      EXPECT_THROW(ReadTallyLine(parts), Failure);
    }
  }
}

TEST(ReadTallyLineTest, ConferenceAndMessagesRead) {
  std::optional<TallyReading> reading = ReadTallyLine(SplitTallyLine("12: 40 ; 45 "));
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->conference, 12);
  EXPECT_EQ(reading->messages_read, 5);
  EXPECT_FALSE(ReadTallyLine(SplitTallyLine("12: 40 45 ")));
  EXPECT_THROW(ReadTallyLine(SplitTallyLine("40000: 1 ; 2 ")), Failure);
}

}  // namespace
}  // namespace zota
