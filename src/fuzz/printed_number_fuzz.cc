// The printed-number form of any finite single or double against the C library's exact
// expansion, and the way back: read by TextToNumber and stored into the kind, the printed text
// gives the value of x rounded to 7 (single) or 15 (double) significant digits, stored into the
// kind. It cannot give x itself: 7 and 15 digits do not always tell neighbouring values apart.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "textio/printed_number.h"
#include "textio/text_to_number.h"

namespace zota {
namespace {

// Significant digits (no trailing zeros) and the power of ten of the first.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// |x| rounded to `precision` significant digits, a dropped part of one half or more rounding
// up, from the exact expansion printf gives.
Decimal RoundedExactly(double magnitude, int precision) {
  static char buffer[1200];
  std::snprintf(buffer, sizeof buffer, "%.1100e", magnitude);
  const std::string_view text(buffer);
  const std::size_t e_at = text.find('e');
  std::string all(1, text[0]);
  all += text.substr(2, e_at - 2);
  Decimal d;
  d.exponent = std::atoi(buffer + e_at + 1);
  const bool up = all[precision] >= '5';
  all.resize(precision);
  if (up) {
    int i = precision - 1;
    while (i >= 0 && all[i] == '9') all[i--] = '0';
    if (i < 0) {
      all.insert(all.begin(), '1');
      all.pop_back();
      ++d.exponent;
    } else {
      ++all[i];
    }
  }
  while (all.size() > 1 && all.back() == '0') all.pop_back();
  d.digits = all;
  return d;
}

// The digits and power of ten of a printed text such as " 1.5E+07 ", "-.05 ", " 120 ".
Decimal ParsePrinted(std::string_view printed, char letter) {
  ZOTA_FUZZ_CHECK(printed.size() >= 3 && printed.back() == ' ', printed);
  ZOTA_FUZZ_CHECK(printed[0] == ' ' || printed[0] == '-', printed);
  std::string_view body = printed.substr(1, printed.size() - 2);
  int power = 0;
  const std::size_t e_at = body.find(letter);
  if (e_at != std::string_view::npos) {
    const std::string_view exponent = body.substr(e_at + 1);
    ZOTA_FUZZ_CHECK(exponent.size() >= 3 && (exponent[0] == '+' || exponent[0] == '-'), printed);
    power = std::atoi(std::string(exponent).c_str());
    body = body.substr(0, e_at);
  }
  std::string digits;
  int before_point = 0;
  bool seen_point = false;
  for (char c : body) {
    if (c == '.') {
      ZOTA_FUZZ_CHECK(!seen_point, printed);
      seen_point = true;
    } else {
      ZOTA_FUZZ_CHECK(c >= '0' && c <= '9', printed);
      digits += c;
      if (!seen_point) ++before_point;
    }
  }
  ZOTA_FUZZ_CHECK(!seen_point || !body.ends_with('.'), "no point without digits after it");
  ZOTA_FUZZ_CHECK(body.size() == 1 || body[0] != '0', "no leading zero");
  const std::size_t first = digits.find_first_not_of('0');
  Decimal d;
  d.exponent = power + before_point - 1 - static_cast<int>(first);
  d.digits = digits.substr(first);
  ZOTA_FUZZ_CHECK(d.digits.back() != '0' || e_at == std::string_view::npos || d.digits == "0",
                  "no trailing zeros in the exponent form");
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The value of a decimal as strtod reads it (correctly rounded); infinite beyond range.
double ValueOf(const Decimal& d, bool negative) {
  std::string text = negative ? "-" : "";
  text += d.digits[0];
  text += '.';
  text += d.digits.substr(1);
  text += 'e' + std::to_string(d.exponent);
  return std::strtod(text.c_str(), nullptr);
}

void CheckDouble(double x) {
  const std::string printed = NumberToPrintedText(x);
  if (x == 0) {
    ZOTA_FUZZ_CHECK(printed == " 0 " || printed == "-0 ", printed);
    return;
  }
  const Decimal expected = RoundedExactly(std::fabs(x), 15);
  const Decimal got = ParsePrinted(printed, 'D');
  ZOTA_FUZZ_CHECK(got.digits == expected.digits && got.exponent == expected.exponent, printed);
  ZOTA_FUZZ_CHECK((printed[0] == '-') == (x < 0), printed);
  const double back = ValueOf(expected, x < 0);
  try {
    ZOTA_FUZZ_CHECK(TextToNumber(printed) == back, printed);
  } catch (const Failure& f) {
    // Rounded up to 15 digits, the largest doubles lie beyond range.
    ZOTA_FUZZ_CHECK(f.code() == kOverflow && std::isinf(back), printed);
  }
}

void CheckSingle(float x) {
  const std::string printed = NumberToPrintedText(x);
  if (x == 0) {
    ZOTA_FUZZ_CHECK(printed == " 0 " || printed == "-0 ", printed);
    return;
  }
  const Decimal expected = RoundedExactly(std::fabs(x), 7);
  const Decimal got = ParsePrinted(printed, 'E');
  ZOTA_FUZZ_CHECK(got.digits == expected.digits && got.exponent == expected.exponent, printed);
  const double back = ValueOf(expected, x < 0);
  const bool fits = std::fabs(back) < 0x1.ffffffp127;
  try {
    const float single = ToSingle(TextToNumber(printed));
    ZOTA_FUZZ_CHECK(fits, printed);
    const float want =
        std::fabs(back) > FLT_MAX ? std::copysign(FLT_MAX, back) : static_cast<float>(back);
    ZOTA_FUZZ_CHECK(single == want, printed);
  } catch (const Failure& f) {
    // Rounded up to 7 digits, the largest singles lie beyond range.
    ZOTA_FUZZ_CHECK(f.code() == kOverflow && !fits, printed);
  }
}

}  // namespace
}  // namespace zota

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  if (size >= 8) {
    double x;
    std::memcpy(&x, data, 8);
    if (std::isfinite(x)) CheckDouble(x);
  }
  if (size >= 4) {
    float x;
    std::memcpy(&x, data + (size >= 12 ? 8 : 0), 4);
    if (std::isfinite(x)) CheckSingle(x);
  }
  return 0;
}
