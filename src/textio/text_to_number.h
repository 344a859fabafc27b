// How text becomes numbers, and the conversion of a number to a value kind.
#ifndef ZOTA_TEXTIO_TEXT_TO_NUMBER_H_
#define ZOTA_TEXTIO_TEXT_TO_NUMBER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zota {

// The number at the start of a text: blanks, tabs, CR and LF ignored before and inside a
// decimal number, an optional sign, digits, ".", an exponent with "E" or "D"; or "&H" hex and
// "&O" octal. Stops at the first character that does not fit; 0 when there is no number.
// An exponent letter without digits after it is not part of the number ("1E" gives 1). A value
// beyond the range of a double raises Failure 6 (kOverflow); one too small for it gives 0, so
// the result is always finite.
double TextToNumber(std::string_view text);

// What TextToNumber read: the value, how many characters of the text the number took (up to
// its last character that fit), and whether it held a digit at all.
struct NumberScan {
  double value = 0;
  std::size_t length = 0;
  bool has_digits = false;
};
NumberScan ScanNumber(std::string_view text);

// Conversion to a kind: rounded to the nearest whole number with halves to even; outside the
// kind's range raises Failure 6 (kOverflow).
std::int16_t ToInteger16(double value);
std::int32_t ToInteger32(double value);
// Rounded to single precision; beyond its range raises Failure 6 (kOverflow).
float ToSingle(double value);

}  // namespace zota

#endif  // ZOTA_TEXTIO_TEXT_TO_NUMBER_H_
