// TextToNumber against a reading of the same rules built on strtod, and the conversions to the
// value kinds against the standard library's rounding.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "textio/text_to_number.h"

namespace zota {
namespace {

// The characters peek skips wherever they stand in a decimal number, so "1 2" reads as 12.
// ReferenceRadix does not skip them.
bool Ignored(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The expected result: a value, or an overflow.
struct Expected {
  bool overflow = false;
  double value = 0;
  bool has_digits = false;
  // The offset just past the last character taken. Blanks between taken characters count and
  // blanks after them do not: "1 2 " gives 3.
  std::size_t length = 0;
  bool exact = true;  // false when only a value close to `value` is certain
};

// "&H" and "&O" numbers: digits right after the letter, no blanks. The value is accumulated in
// long double; beyond 2^53 only closeness is checked.
Expected ReferenceRadix(std::string_view text, std::size_t letter_at, int radix) {
  Expected e;
  long double value = 0;
  std::size_t at = letter_at + 1;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit = -1;
    if (Digit(c)) digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    // The first character that is no digit of the radix ends the number: "&O78" gives 7 with
    // length 3.
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
    e.has_digits = true;
    e.length = at + 1;
  }
  e.value = static_cast<double>(value);
  // A double holds every whole number below 2^53, so up to there the scan must match exactly.
  e.exact = value < 9007199254740992.0L;
  e.overflow = value > static_cast<long double>(DBL_MAX);
  return e;
}

Expected Reference(std::string_view text) {
  std::size_t at = 0;
  // Moves `at` over ignored characters and returns the next one without taking it, so text[at++]
  // right after a peek takes the character just seen. The end gives '\0', which matches no branch.
  auto peek = [&]() -> char {
    while (at < text.size() && Ignored(text[at])) ++at;
    return at < text.size() ? text[at] : '\0';
  };
  if (peek() == '&') {
    // Looked at without peek, since a blank after the "&" is not skipped: "& H1F" gives no digits
    // and length 0.
    const std::size_t letter = at + 1;
    if (letter < text.size()) {
      const char c = text[letter];
      if (c == 'H' || c == 'h') return ReferenceRadix(text, letter, 16);
      if (c == 'O' || c == 'o') return ReferenceRadix(text, letter, 8);
    }
    return Expected{};
  }
  Expected e;
  std::string number;
  // A sign counts towards the length even when no digit follows: "-" alone has length 1, value 0
  // and no digits.
  if (peek() == '+' || peek() == '-') {
    number += text[at++];
    e.length = at;
  }
  bool any = false;
  while (Digit(peek())) {
    number += text[at++];
    e.length = at;
    any = true;
  }
  if (peek() == '.') {
    number += text[at++];
    e.length = at;
    while (Digit(peek())) {
      number += text[at++];
      e.length = at;
      any = true;
    }
  }
  if (!any) return e;
  e.has_digits = true;
  const char letter = peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    // The letter is taken on trial. Without a digit after it the length stays where the mantissa
    // ended, so "1E+" is 1 with length 1. "D" is written as "e", the form strtod knows: "1D2"
    // becomes "1e2", which is 100 with length 3.
    const std::size_t letter_at = at++;
    std::string exponent = "e";
    if (peek() == '+' || peek() == '-') exponent += text[at++];
    if (Digit(peek())) {
      while (Digit(peek())) {
        exponent += text[at++];
        e.length = at;
      }
      number += exponent;
    } else {
      at = letter_at;
    }
  }
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  // strtod gives infinity beyond the range of a double. A number too small gives zero or a tiny
  // value, which is no overflow.
  e.overflow = std::isinf(value);
  e.value = value;
  return e;
}

void CheckConversions(double value) {
  const double whole = std::nearbyint(value);  // the default mode sends halves to even
  // The range is tested after rounding: 32767.5 goes to 32768 and must overflow, while -32768.5
  // goes to -32768 and fits.
  const bool fits16 = whole >= -32768.0 && whole <= 32767.0;
  try {
    const std::int16_t v = ToInteger16(value);
    ZOTA_FUZZ_CHECK(fits16 && v == whole, "ToInteger16");
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(!fits16 && f.code() == kOverflow, "ToInteger16 overflow");
  }
  const bool fits32 = whole >= -2147483648.0 && whole <= 2147483647.0;
  try {
    const std::int32_t v = ToInteger32(value);
    ZOTA_FUZZ_CHECK(fits32 && v == whole, "ToInteger32");
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(!fits32 && f.code() == kOverflow, "ToInteger32 overflow");
  }
  // Halfway between FLT_MAX and 2^128. Below it a value still rounds to FLT_MAX; from it on,
  // rounding leaves the range of a float.
  const bool fits_single = std::fabs(value) < 0x1.ffffffp127;
  try {
    const float v = ToSingle(value);
    float expected =
        std::fabs(value) > FLT_MAX ? std::copysign(FLT_MAX, value) : static_cast<float>(value);
    ZOTA_FUZZ_CHECK(fits_single && v == expected, "ToSingle");
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(!fits_single && f.code() == kOverflow, "ToSingle overflow");
  }
}

}  // namespace
}  // namespace zota

// Both readings run on the same bytes. An overflow ends the run, so the comparisons and
// CheckConversions below see only a finite value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Expected expected = Reference(text);
  NumberScan scan;
  try {
    scan = ScanNumber(text);
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(f.code() == kOverflow, "only overflow is raised");
    // Close to the largest double, the long double sum may stand on either side of it.
    ZOTA_FUZZ_CHECK(expected.overflow || !expected.exact, "overflow only beyond range");
    return 0;
  }
  ZOTA_FUZZ_CHECK(!expected.overflow || !expected.exact, "a value beyond range is overflow");
  ZOTA_FUZZ_CHECK(std::isfinite(scan.value), "finite");
  ZOTA_FUZZ_CHECK(scan.has_digits == expected.has_digits, "has_digits");
  ZOTA_FUZZ_CHECK(scan.length == expected.length, "length");
  if (expected.exact) {
    ZOTA_FUZZ_CHECK(scan.value == expected.value, "value");
  } else {
    // The margin is relative to the value, because digits beyond 53 bits may be rounded at
    // different steps in the two readings.
    ZOTA_FUZZ_CHECK(std::fabs(scan.value - expected.value) <= std::fabs(expected.value) * 0x1p-50,
                    "radix value close");
  }
  ZOTA_FUZZ_CHECK(TextToNumber(text) == scan.value, "TextToNumber is ScanNumber's value");
  CheckConversions(scan.value);
  return 0;
}
