#include "textio/printed_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/failure.h"

namespace zota {

namespace {

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;

// A value as significant decimal digits (no leading or trailing zeros) and the power of ten of
// the first one.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// How many significant digits the exact decimal expansion of a finite, nonzero double has at
// most: a mantissa m * 2^e with e < 0 has exactly -e digits after the point.
int ExactDigitCount(double magnitude) {
  int binary_exponent = 0;
  std::frexp(magnitude, &binary_exponent);
  const int lowest_bit = binary_exponent - 53;
  const int decimal_exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  const int integer_digits = decimal_exponent >= 0 ? decimal_exponent + 1 : 0;
  const int fraction_digits = lowest_bit < 0 ? -lowest_bit : 0;
  return integer_digits + fraction_digits + 2;
}

// Rounds the exact binary value to `precision` significant digits, a dropped part of one half or
// more rounding up. The exact expansion is needed because the digit after the kept ones decides
// and a shorter, already rounded expansion could have carried into it.
DecimalDigits RoundToDigits(double magnitude, int precision) {
  const int exact = ExactDigitCount(magnitude);
  std::string buffer(static_cast<std::size_t>(exact) + 16, '\0');
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                              std::chars_format::scientific, exact);
  const std::string_view text(buffer.data(), result.ptr - buffer.data());
  const std::size_t e_at = text.find('e');
  std::string all;
  for (std::size_t i = 0; i < e_at; ++i) {
    if (text[i] != '.') all += text[i];
  }
  DecimalDigits out;
  out.exponent = std::atoi(std::string(text.substr(e_at + 1)).c_str());
  const bool round_up = all.size() > static_cast<std::size_t>(precision) && all[precision] >= '5';
  all.resize(std::min(all.size(), static_cast<std::size_t>(precision)));
  if (round_up) {
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[i] == '9') all[i--] = '0';
    if (i >= 0) {
      ++all[i];
    } else {
      all.insert(all.begin(), '1');
      all.pop_back();
      ++out.exponent;
    }
  }
  while (all.size() > 1 && all.back() == '0') all.pop_back();
  out.digits = std::move(all);
  return out;
}

void AppendExponent(std::string& out, char letter, int exponent) {
  out += letter;
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

// The digits of the printed-number form of a finite, nonzero magnitude.
std::string FloatingDigits(double magnitude, int precision, char exponent_letter) {
  DecimalDigits d = RoundToDigits(magnitude, precision);
  const int count = static_cast<int>(d.digits.size());
  const int places_before = d.exponent >= 0 ? d.exponent + 1 : 0;
  const int places_after = std::max(0, count - (d.exponent + 1));
  std::string out;
  if (places_before <= precision && places_after <= precision) {
    if (d.exponent >= 0) {
      out = d.digits.substr(0, std::min(count, places_before));
      out.append(static_cast<std::size_t>(std::max(0, places_before - count)), '0');
      if (count > places_before) out += '.' + d.digits.substr(places_before);
    } else {
      out = '.';
      out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
      out += d.digits;
    }
    return out;
  }
  out = d.digits.substr(0, 1);
  if (count > 1) out += '.' + d.digits.substr(1);
  AppendExponent(out, exponent_letter, d.exponent);
  return out;
}

std::string PrintedFloating(double value, int precision, char exponent_letter) {
  std::string out(1, value < 0 ? '-' : ' ');
  const double magnitude = std::fabs(value);
  if (magnitude == 0) {
    out += '0';
  } else if (std::isnan(value)) {
    out += "nan";
  } else if (std::isinf(value)) {
    out += "inf";
  } else {
    out += FloatingDigits(magnitude, precision, exponent_letter);
  }
  out += ' ';
  return out;
}

// The digits of a whole value, rounded half away from zero, without sign.
std::string WholeDigits(double value) {
  const double whole = std::fabs(std::round(value));
  if (!std::isfinite(whole)) throw Failure(kOverflow);
  std::array<char, 400> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole,
                              std::chars_format::fixed, 0);
  return std::string(buffer.data(), result.ptr);
}

std::string GroupByThree(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string NumberToPrintedText(std::int32_t value) {
  std::string out;
  AppendPrintedNumber(out, value);
  return out;
}

std::string NumberToPrintedText(float value) { return PrintedFloating(value, kSingleDigits, 'E'); }

std::string NumberToPrintedText(double value) { return PrintedFloating(value, kDoubleDigits, 'D'); }

void AppendPrintedNumber(std::string& out, std::int32_t value) {
  std::array<char, 16> buffer;
  char* end = buffer.data() + buffer.size();
  char* p = end;
  *--p = ' ';
  // Widened so that the most negative value has a magnitude.
  std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--p = value < 0 ? '-' : ' ';
  out.append(p, end);
}

std::string FormatNumber(double value) {
  std::string printed = NumberToPrintedText(value);
  // Drop the sign blank and the trailing blank.
  printed.pop_back();
  if (printed.front() == ' ') printed.erase(0, 1);
  return printed;
}

std::string FormatNumber(double value, std::string_view pattern) {
  std::string digits = WholeDigits(value);
  std::string out;
  if (pattern == "00") {
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    out = digits;
  } else if (pattern == "##,###,###") {
    out = GroupByThree(digits);
  } else {
    throw Failure(kIllegalFunctionCall);
  }
  if (value <= -0.5) out.insert(0, 1, '-');
  return out;
}

}  // namespace zota
