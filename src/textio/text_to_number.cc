#include "textio/text_to_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/failure.h"

namespace zota {

namespace {

// Digits kept of a long mantissa. A double lies halfway between two neighbours only at a
// decimal of at most 767 significant digits, so these and one sticky digit for the rest decide
// the rounding exactly.
constexpr int kMaxMantissaDigits = 780;
// Exponents are clamped here while read; anything near it is far beyond a double's range.
constexpr long kExponentClamp = 100000;

constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsIgnored(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the characters of a decimal number, passing over the ignored ones.
class DecimalScanner {
 public:
  explicit DecimalScanner(std::string_view text) : text_(text) {}

  // The next character that is not ignored, or 0 at the end; Take() moves past it.
  char Peek() {
    while (at_ < text_.size() && IsIgnored(text_[at_])) ++at_;
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void Take() { ++at_; }
  std::size_t at() const { return at_; }
  void Reset(std::size_t at) { at_ = at; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The significant digits of a mantissa and the power of ten of its last one.
struct Mantissa {
  std::array<char, kMaxMantissaDigits + 1> digits;
  int count = 0;
  long exponent = 0;
  bool sticky = false;
  bool any_digit = false;

  void AddInteger(char c) {
    any_digit = true;
    if (count == 0 && c == '0') return;
    if (count < kMaxMantissaDigits) {
      digits[count++] = c;
    } else {
      sticky |= c != '0';
      ++exponent;
    }
  }
  void AddFraction(char c) {
    any_digit = true;
    if (count == 0 && c == '0') {
      --exponent;
    } else if (count < kMaxMantissaDigits) {
      digits[count++] = c;
      --exponent;
    } else {
      sticky |= c != '0';
    }
  }
};

long ClampedExponent(long value) {
  return std::max(-kExponentClamp, std::min(kExponentClamp, value));
}

// The correctly rounded value of digits * 10^exponent.
double DecimalValue(Mantissa& m, long exponent) {
  if (m.count == 0) return 0;
  if (m.sticky) {
    m.digits[m.count++] = '1';
    --exponent;
  }
  // Small whole mantissas and powers of ten are exact doubles; one operation rounds correctly.
  if (m.count <= 15 && exponent >= -22 && exponent <= 22) {
    std::int64_t whole = 0;
    for (int i = 0; i < m.count; ++i) whole = whole * 10 + (m.digits[i] - '0');
    const double w = static_cast<double>(whole);
    return exponent >= 0 ? w * kPowersOfTen[exponent] : w / kPowersOfTen[-exponent];
  }
  const long magnitude = m.count + exponent - 1;
  if (magnitude > 310) throw Failure(kOverflow);
  if (magnitude < -400) return 0;
  std::array<char, kMaxMantissaDigits + 16> text;
  std::copy(m.digits.begin(), m.digits.begin() + m.count, text.begin());
  char* end = text.data() + m.count;
  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), exponent).ptr;
  double value = 0;
  auto result = std::from_chars(text.data(), end, value);
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) throw Failure(kOverflow);
    return 0;
  }
  if (std::isinf(value)) throw Failure(kOverflow);
  return value;
}

// "&H" hex or "&O" octal digits from `at` (just after the letter); no blanks inside.
NumberScan ScanRadix(std::string_view text, std::size_t at, int radix) {
  NumberScan scan;
  double value = 0;
  while (at < text.size()) {
    const int digit = HexValue(text[at]);
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
    scan.has_digits = true;
    scan.length = ++at;
  }
  if (std::isinf(value)) throw Failure(kOverflow);
  scan.value = value;
  return scan;
}

// The exponent after the letter, or false when no digit follows it (then it is not read).
bool ScanExponent(DecimalScanner& in, long& exponent) {
  const std::size_t letter_at = in.at();
  in.Take();
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Take();
  }
  if (!IsDigit(in.Peek())) {
    in.Reset(letter_at);
    return false;
  }
  long value = 0;
  std::size_t end = in.at();
  while (IsDigit(in.Peek())) {
    value = ClampedExponent(value * 10 + (in.Peek() - '0'));
    in.Take();
    end = in.at();
  }
  // Peek passed the blanks after the last digit; they are not part of the number.
  in.Reset(end);
  exponent = negative ? -value : value;
  return true;
}

// The common case of the tally lines, a whole number of up to 15 digits with blanks around it,
// read in one pass; nullopt for anything else.
std::optional<NumberScan> ScanShortWholeNumber(std::string_view text) {
  DecimalScanner in(text);
  NumberScan scan;
  const char first = in.Peek();
  const bool negative = first == '-';
  if (first == '-' || first == '+') in.Take();
  std::int64_t whole = 0;
  int digits = 0;
  while (IsDigit(in.Peek())) {
    if (++digits > 15) return std::nullopt;
    whole = whole * 10 + (in.Peek() - '0');
    in.Take();
    scan.length = in.at();
  }
  const char next = in.Peek();
  if (digits == 0 || next == '.' || next == 'E' || next == 'e' || next == 'D' || next == 'd') {
    return std::nullopt;
  }
  scan.has_digits = true;
  scan.value = static_cast<double>(negative ? -whole : whole);
  return scan;
}

}  // namespace

NumberScan ScanNumber(std::string_view text) {
  if (std::optional<NumberScan> scan = ScanShortWholeNumber(text)) return *scan;
  DecimalScanner in(text);
  if (in.Peek() == '&') {
    const std::size_t letter = in.at() + 1;
    if (letter < text.size()) {
      const char c = text[letter];
      if (c == 'H' || c == 'h') return ScanRadix(text, letter + 1, 16);
      if (c == 'O' || c == 'o') return ScanRadix(text, letter + 1, 8);
    }
    return NumberScan{};
  }
  NumberScan scan;
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Take();
    scan.length = in.at();
  }
  Mantissa m;
  while (IsDigit(in.Peek())) {
    m.AddInteger(in.Peek());
    in.Take();
    scan.length = in.at();
  }
  if (in.Peek() == '.') {
    in.Take();
    scan.length = in.at();
    while (IsDigit(in.Peek())) {
      m.AddFraction(in.Peek());
      in.Take();
      scan.length = in.at();
    }
  }
  if (!m.any_digit) return NumberScan{0, scan.length, false};
  long exponent = 0;
  const char letter = in.Peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    if (ScanExponent(in, exponent)) scan.length = in.at();
  }
  const double value = DecimalValue(m, ClampedExponent(m.exponent + exponent));
  scan.has_digits = true;
  scan.value = value == 0 ? 0 : (negative ? -value : value);
  return scan;
}

double TextToNumber(std::string_view text) { return ScanNumber(text).value; }

namespace {

// Nearest whole number, an exact half going to the even neighbour.
double RoundHalfToEven(double value) {
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest > 0.5) return below + 1;
  if (rest < 0.5) return below;
  return std::fmod(below, 2) == 0 ? below : below + 1;
}

template <typename Int>
Int ToInteger(double value) {
  if (!std::isfinite(value)) throw Failure(kOverflow);
  const double whole = RoundHalfToEven(value);
  if (whole < static_cast<double>(std::numeric_limits<Int>::min()) ||
      whole > static_cast<double>(std::numeric_limits<Int>::max())) {
    throw Failure(kOverflow);
  }
  return static_cast<Int>(whole);
}

}  // namespace

std::int16_t ToInteger16(double value) { return ToInteger<std::int16_t>(value); }

std::int32_t ToInteger32(double value) {
  // The common case, a whole number in range, needs no rounding.
  if (value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max()) {
    const auto whole = static_cast<std::int32_t>(value);
    if (static_cast<double>(whole) == value) return whole;
  }
  return ToInteger<std::int32_t>(value);
}

float ToSingle(double value) {
  // Halfway between the largest single and 2^128: from there on the value rounds beyond range.
  constexpr double kOverflowBound = 0x1.ffffffp127;
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (!(std::fabs(value) < kOverflowBound)) throw Failure(kOverflow);
  if (value > kLargest) return std::numeric_limits<float>::max();
  if (value < -kLargest) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

}  // namespace zota
