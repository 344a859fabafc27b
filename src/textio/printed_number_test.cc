/*
 * Checks how numbers turn into text: the printed form, with a blank or minus in front and a blank
 * behind, and the bare form with its optional patterns. Each table pairs values with their exact
 * expected text, and a loop compares the rows and reports the failing value. The printed form has
 * one table per numeric type because the result depends on the type: 12345678 prints whole as an
 * integer but as 1.234568E+07 as a single.
 */
#include "textio/printed_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/failure.h"
#include "testing/failure_matchers.h"

namespace zota {
namespace {

TEST(PrintedNumberTest, Integers) {
  static const struct {
    std::int32_t value;
    const char* printed;
  } cases[] = {
      {5, " 5 "},
      {-5, "-5 "},
      {0, " 0 "},
      {150, " 150 "},
      {-32768, "-32768 "},
      {12345678, " 12345678 "},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647 "},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToPrintedText(c.value), c.printed) << c.value;
    // The text starts non-empty, so an append that replaced what was there would show.
    std::string out = "3:";
    AppendPrintedNumber(out, c.value);
    EXPECT_EQ(out, std::string("3:") + c.printed) << c.value;
  }
}

// At most seven significant digits are printed: 9999999 still fits, 12345678 does not. Small
// values stay plain while seven decimal places hold them, so .0000012 does, but 0.00000015 would
// need eight and becomes 1.5E-07.
TEST(PrintedNumberTest, Singles) {
  static const struct {
    // Braces reject a whole-number constant that a float cannot hold exactly, hence the cast on
    // 16777217, which is stored as 16777216.
    float value;
    const char* printed;
  } cases[] = {
      {5, " 5 "},
      {-5, "-5 "},
      {0, " 0 "},
      {-0.0f, " 0 "},
      {2.5f, " 2.5 "},
      {0.5f, " .5 "},
      {-0.05f, "-.05 "},
      {0.1f, " .1 "},
      {1.0f / 3, " .3333333 "},
      {1234567, " 1234567 "},
      {9999999, " 9999999 "},
      {12345678, " 1.234568E+07 "},
      {-12345678, "-1.234568E+07 "},
      {10000000, " 1E+07 "},
      {static_cast<float>(16777217), " 1.677722E+07 "},
      // Not a single: it is stored as 10000000.
      {9999999.5f, " 1E+07 "},
      // Exactly 12345665 is a single; the dropped half rounds up, not to even.
      {12345665, " 1.234567E+07 "},
      {12345675, " 1.234568E+07 "},
      {0.0000001f, " .0000001 "},
      {0.0000012f, " .0000012 "},
      {1e-8f, " 1E-08 "},
      {1.5e-8f, " 1.5E-08 "},
      {0.00000015f, " 1.5E-07 "},
      {-1e-8f, "-1E-08 "},
      {123.4567f, " 123.4567 "},
      {0.1234567f, " .1234567 "},
      {1234567.5f, " 1234568 "},
      {3e38f, " 3E+38 "},
      // Below the normal range fewer bits are left, and the exact value decides.
      {1e-38f, " 9.999999E-39 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToPrintedText(c.value), c.printed) << c.value;
  }
}

// The limit here is fifteen digits and the exponent letter is D. 35054.545219907406 has five
// digits before the point, which leaves ten after it.
TEST(PrintedNumberTest, Doubles) {
  static const struct {
    double value;
    const char* printed;
  } cases[] = {
      {5, " 5 "},
      {-5, "-5 "},
      {0, " 0 "},
      {0.5, " .5 "},
      {-0.05, "-.05 "},
      {35054.545219907406, " 35054.5452199074 "},
      {36526, " 36526 "},
      {35054 + 86399.0 / 86400, " 35054.9999884259 "},
      {999999999999999, " 999999999999999 "},
      {1e15, " 1D+15 "},
      {1e16, " 1D+16 "},
      {-1e16, "-1D+16 "},
      {1234567890123456789.0, " 1.23456789012346D+18 "},
      {0.1, " .1 "},
      {1.0 / 3, " .333333333333333 "},
      {0.000000000000001, " .000000000000001 "},
      {1e-16, " 1D-16 "},
      {2.5e-300, " 2.5D-300 "},
      {1e300, " 1D+300 "},
      // Rounds up at the fifteenth digit, carrying into a new place.
      {9999999999999999.0, " 1D+16 "},
      {0.9999999999999999, " 1 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToPrintedText(c.value), c.printed) << c.value;
  }
}

TEST(PrintedNumberTest, NonFiniteValuesStillPrint) {
  EXPECT_EQ(NumberToPrintedText(std::numeric_limits<double>::infinity()), " inf ");
  EXPECT_EQ(NumberToPrintedText(-std::numeric_limits<float>::infinity()), "-inf ");
  EXPECT_EQ(NumberToPrintedText(std::nan("")), " nan ");
}

TEST(PrintedNumberTest, GeneralNumberForm) {
  EXPECT_EQ(FormatNumber(5), "5");
  EXPECT_EQ(FormatNumber(12), "12");
  EXPECT_EQ(FormatNumber(-3), "-3");
  EXPECT_EQ(FormatNumber(0), "0");
  EXPECT_EQ(FormatNumber(9999), "9999");
  EXPECT_EQ(FormatNumber(2.5), "2.5");
}

// "00" pads to two digits but never cuts, so 123 stays whole. The comma pattern groups by
// thousands without padding, rounds to a whole number (1234.6 gives 1,235) and also grows beyond
// its eight places.
TEST(PrintedNumberTest, Patterns) {
  static const struct {
    double value;
    const char* pattern;
    const char* formatted;
  } cases[] = {
      {1, "00", "01"},
      {12, "00", "12"},
      {123, "00", "123"},
      {100, "00", "100"},
      {0, "00", "00"},
      {7, "##,###,###", "7"},
      {0, "##,###,###", "0"},
      {999, "##,###,###", "999"},
      {1000, "##,###,###", "1,000"},
      {1234, "##,###,###", "1,234"},
      {1234567, "##,###,###", "1,234,567"},
      {123456789, "##,###,###", "123,456,789"},
      {1234567890, "##,###,###", "1,234,567,890"},
      {1234.6, "##,###,###", "1,235"},
  };
  for (const auto& c : cases) {
    // The message carries the pattern too, since 0 occurs under both.
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.formatted) << c.value << " " << c.pattern;
  }
}

TEST(PrintedNumberTest, UnknownPatternIsAnIllegalFunctionCall) {
  EXPECT_THAT([] { FormatNumber(1, "###"); }, ThrowsFailure(kIllegalFunctionCall));
}

}  // namespace
}  // namespace zota
