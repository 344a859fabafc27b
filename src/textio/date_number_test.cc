/*
 * Checks the conversion from a local time to a number, the three patterns back from a number, and
 * the refusal of days out of range. The last test sends a number through its printed text and
 * TextReader, so it also depends on the digits NumberToPrintedText keeps.
 */
#include "textio/date_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/failure.h"
#include "testing/failure_matchers.h"
#include "testing/fixed_clock.h"
#include "textio/printed_number.h"
#include "textio/text_reader.h"

namespace zota {
namespace {

// 1900 has no leap day, so 1 March is 61: 2 for 1 January plus 59.
TEST(DateNumberTest, DaysSinceTheLastDaysOf1899) {
  static const struct {
    LocalTime time;
    double number;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0},        {{1899, 12, 31, 0, 0, 0}, 1},
      {{1900, 3, 1, 0, 0, 0}, 61},         {{1995, 12, 21, 0, 0, 0}, 35054},
      {{1995, 12, 21, 12, 0, 0}, 35054.5}, {{1995, 12, 21, 13, 5, 7}, 35054 + 47107.0 / 86400},
      {{2000, 1, 1, 0, 0, 0}, 36526},      {{2000, 2, 29, 0, 0, 0}, 36585},
      {{2024, 3, 1, 0, 0, 0}, 45352},      {{1899, 12, 29, 18, 0, 0}, -0.25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateNumber(c.time), c.number) << c.number;
  }
  FixedClock clock({1995, 12, 21, 6, 0, 0});
  EXPECT_EQ(CurrentDateNumber(clock), 35054.25);
}

// 35054.9999884259 is 23:59:59 and must still show the 21st, as the fraction is dropped and not
// rounded. Two-digit years are ambiguous: 1899 and 9999 both give 99.
TEST(DateNumberTest, FormatsTheDay) {
  static const struct {
    double number;
    const char* mmm_dd_yy;
    const char* dd_mmm_yy;
  } cases[] = {
      {35054, "Dec 21,95", "21 Dec 95"}, {35054.9999884259, "Dec 21,95", "21 Dec 95"},
      {36526, "Jan 01,00", "01 Jan 00"}, {36585.5, "Feb 29,00", "29 Feb 00"},
      {0, "Dec 30,99", "30 Dec 99"},     {61, "Mar 01,00", "01 Mar 00"},
      {45352, "Mar 01,24", "01 Mar 24"}, {2958465, "Dec 31,99", "31 Dec 99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDate(c.number, "mmm dd,yy"), c.mmm_dd_yy) << c.number;
    EXPECT_EQ(FormatDate(c.number, "dd mmm yy"), c.dd_mmm_yy) << c.number;
  }
}

TEST(DateNumberTest, FormatsTheDayAsIso8601) {
  static const struct {
    double number;
    const char* iso;
  } cases[] = {
      {35054.9999884259, "1995-12-21"}, {36585.5, "2000-02-29"}, {0, "1899-12-30"},
      {-657434, "0100-01-01"},          {2958465, "9999-12-31"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDate(c.number, "yyyy-mm-dd"), c.iso) << c.number;
  }
}

// 2958466 is the first day past 31 December 9999, and NaN fails both range comparisons.
TEST(DateNumberTest, DaysNoCalendarHoldsAreRefused) {
  for (double number : {1e300, -1e7, 2958466.0, std::nan("")}) {
    EXPECT_THAT([&] { FormatDate(number, "dd mmm yy"); }, ThrowsFailure(kIllegalFunctionCall))
        << number;
  }
}

// A reset date is written in the double printed form and read back as one number item; the
// fifteen digits must never carry the last second of a day into the next one.
TEST(DateNumberTest, LastSecondOfADayReadsBackAsThatDay) {
  // Late years are the hardest: day 2958465 takes seven of the fifteen digits, leaving eight
  // decimal places for a second of about 0.0000116.
  for (int year : {1995, 2000, 2099, 2400, 9999}) {
    const LocalTime time{year, 12, 31, 23, 59, 59};
    const std::string line = NumberToPrintedText(DateNumber(time)) + "\r\n";
    TextReader reader(line, "ZOTADATE");
    const double read = reader.ReadItem(ItemKind::kDouble).number;
    EXPECT_EQ(std::floor(read), std::floor(DateNumber(time))) << line;
    // The first six characters leave out the year, which differs from case to case.
    EXPECT_EQ(FormatDate(read, "dd mmm yy").substr(0, 6), "31 Dec") << line;
  }
}

}  // namespace
}  // namespace zota
