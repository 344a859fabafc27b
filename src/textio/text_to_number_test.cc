/*
 * Pins down how text becomes a number and how that number is narrowed to 16-bit, 32-bit and single
 * values. Most tests walk a table of inputs and compare exactly, without a tolerance, and name the
 * failing text. Text that holds no number gives 0 rather than a failure; kOverflow is expected
 * only where a value is too large, not finite or outside the target type. ScanNumber is checked
 * apart from TextToNumber, since it reports how far the number reached.
 */
#include "textio/text_to_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/failure.h"
#include "testing/failure_matchers.h"

namespace zota {
namespace {

// The call comes wrapped in a lambda so that the matcher, not the caller, runs it and sees the
// exception; what names the input in the message.
template <typename F>
void ExpectOverflow(F&& f, const std::string& what) {
  EXPECT_THAT(f, ThrowsFailure(kOverflow)) << what;
}

// Blanks, tabs and line ends between the characters are skipped, so "1 2 . 5" is 12.5. Reading
// stops at the first character that cannot continue the number: "1.2.3" gives 1.2. D serves as an
// exponent letter like E.
TEST(TextToNumberTest, Decimal) {
  static const struct {
    const char* text;
    double value;
  } cases[] = {
      {"5", 5},
      {" 150 ", 150},
      {"-5", -5},
      {"+7", 7},
      {" 1 2", 12},
      {"\t1\r\n2", 12},
      {"- 5", -5},
      {"1 2 . 5", 12.5},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"2.5", 2.5},
      {".5", 0.5},
      {"5.", 5},
      {"-.05", -0.05},
      {"1.2.3", 1.2},
      {"1,2", 1},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D3", 1000},
      {"1d-3", 0.001},
      {"1.5E+2", 150},
      {"1 E 2", 100},
      {"35054.5452199074", 35054.5452199074},
      {"0.1", 0.1},
      {"000000000000000000000012", 12},
      {"0.000000000000000000000000001", 1e-27},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648.0},
      // A sign, a point or an exponent letter without digits.
      {"-", 0},
      {".", 0},
      {"+-1", 0},
      {"1E", 1},
      {"1E+", 1},
      {"1Ex", 1},
      {"2D-", 2},
      {"1:150", 1},
      {" 150 ;", 150},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// Blanks may stand before the & but not after the prefix: " &H10" is 16, "&H F" is 0. &HFFFF stays
// 65535 and does not wrap to -1.
TEST(TextToNumberTest, HexAndOctal) {
  static const struct {
    const char* text;
    double value;
  } cases[] = {
      {"&HFF", 255}, {"&hff", 255}, {" &H10", 16},     {"&O17", 15}, {"&o777", 511},
      {"&H1G", 1},   {"&O8", 0},    {"&H", 0},         {"&", 0},     {"&X1", 0},
      {"&H F", 0},   {"-&H1", 0},   {"&HFFFF", 65535},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// The length counts leading blanks but not trailing ones, so " 12 " gives 3. An exponent letter
// without digits is given back ("1E" has length 1), while a lone sign is counted although
// has_digits is false.
TEST(TextToNumberTest, ScanTellsHowMuchWasANumber) {
  static const struct {
    const char* text;
    std::size_t length;
    bool has_digits;
  } cases[] = {
      {"12abc", 2, true},
      {" 12 ", 3, true},
      {"abc", 0, false},
      {"-", 1, false},
      {"1E", 1, true},
      {"1E5", 3, true},
      {"&HFFz", 4, true},
      {"&H", 0, false},
      // Blanks after an exponent are not part of the number.
      {"33E3 x", 4, true},
      {"1.5E+2  ", 6, true},
  };
  for (const auto& c : cases) {
    const NumberScan scan = ScanNumber(c.text);
    EXPECT_EQ(scan.length, c.length) << '"' << c.text << '"';
    EXPECT_EQ(scan.has_digits, c.has_digits) << '"' << c.text << '"';
  }
}

// Too small becomes 0, too large is raised. The exponent cannot be judged by itself: in the
// 500-zero case the 1 stands at place 501, and 510 - 501 leaves 1e9.
TEST(TextToNumberTest, ExtremesStayFinite) {
  EXPECT_EQ(TextToNumber("1E-400"), 0);
  EXPECT_EQ(TextToNumber("-1E-99999999999999999999"), 0);
  EXPECT_EQ(TextToNumber("0E99999999"), 0);
  EXPECT_EQ(TextToNumber("1.7976931348623157E308"), std::numeric_limits<double>::max());
  EXPECT_EQ(TextToNumber("4.9406564584124654E-324"), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(TextToNumber("0." + std::string(500, '0') + "1E510"), 1e9);
  EXPECT_EQ(TextToNumber("1" + std::string(1000, '0') + "E-1000"), 1);
  EXPECT_FALSE(std::signbit(TextToNumber("-0")));
  for (const char* text : {"1E309", "-1E400", "1E99999999999999999999", "1.8E308"}) {
    ExpectOverflow([&] { TextToNumber(text); }, text);
  }
  ExpectOverflow([] { TextToNumber("1" + std::string(400, '0')); }, "400 zeros");
  ExpectOverflow([] { TextToNumber("&H" + std::string(300, 'F')); }, "300 hex digits");
}

TEST(TextToNumberTest, LongMantissasRoundCorrectly) {
  // Just above the halfway point between 1 and the next double, far beyond 17 digits.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(TextToNumber(halfway), 1.0);  // an exact tie goes to even
  // Dropping this far-off last digit would turn the text back into the tie above and give 1.0.
  EXPECT_EQ(TextToNumber(halfway + std::string(900, '0') + "1"), std::nextafter(1.0, 2.0));
}

TEST(ConversionTest, IntegersRoundHalvesToEven) {
  static const struct {
    double value;
    std::int32_t rounded;
  } cases[] = {
      {2.5, 2},  {3.5, 4},       {-2.5, -2},       {-3.5, -4},           {0.5, 0},
      {1.5, 2},  {2.4, 2},       {2.6, 3},         {-2.6, -3},           {0, 0},
      {-0.4, 0}, {32767, 32767}, {-32768, -32768}, {32767.5, 32767 + 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToInteger32(c.value), c.rounded) << c.value;
    // 32767.5 rounds to 32768, which fits 32 bits but not 16, so that row skips the narrower
    // check.
    if (c.rounded >= -32768 && c.rounded <= 32767) {
      EXPECT_EQ(ToInteger16(c.value), c.rounded) << c.value;
    }
  }
  // The range applies to the rounded value, so inputs slightly outside it still pass.
  EXPECT_EQ(ToInteger32(2147483647.4), 2147483647);
  EXPECT_EQ(ToInteger32(-2147483648.5), -2147483648);
  EXPECT_EQ(ToInteger16(-32768.5), -32768);
}

TEST(ConversionTest, OutsideTheRangeIsOverflow) {
  for (double value : {40000.0, 32767.5, -32768.6, 32768.0}) {
    ExpectOverflow([&] { ToInteger16(value); }, std::to_string(value));
  }
  // NaN compares false with both bounds, so a check that only looks for values beyond them would
  // let it through.
  for (double value : {2147483647.5, -2147483649.0, 1e300, std::nan(""),
                       std::numeric_limits<double>::infinity()}) {
    ExpectOverflow([&] { ToInteger32(value); }, std::to_string(value));
  }
}

TEST(ConversionTest, Singles) {
  EXPECT_EQ(ToSingle(16777217), 16777216.0f);
  EXPECT_EQ(ToSingle(0.1), 0.1f);
  EXPECT_EQ(ToSingle(-3e38), -3e38f);
  EXPECT_EQ(ToSingle(1e-50), 0.0f);
  EXPECT_EQ(ToSingle(3.4028235e38), std::numeric_limits<float>::max());
  // The last value lies halfway between the largest float and 2^128; the tie goes to even,
  // upwards, and so overflows.
  for (double value : {3.5e38, -1e39, 1e300, std::nan(""), 0x1.ffffffp127}) {
    ExpectOverflow([&] { ToSingle(value); }, std::to_string(value));
  }
}

}  // namespace
}  // namespace zota
