// How text becomes numbers, and the conversion of a number to a value kind.
#ifndef ZOTA_TEXTIO_TEXT_TO_NUMBER_H_
#define ZOTA_TEXTIO_TEXT_TO_NUMBER_H_

#include <cstdint>
#include <string_view>

namespace zota {

// The number at the start of a text: blanks, tabs, CR and LF ignored before and inside a
// decimal number, an optional sign, digits, ".", an exponent with "E" or "D"; or "&H" hex and
// "&O" octal. Stops at the first character that does not fit; 0 when there is no number.
double TextToNumber(std::string_view text);

// Conversion to a kind: rounded to the nearest whole number with halves to even; outside the
// kind's range raises Failure 6 (Overflow).
std::int16_t ToInteger16(double value);
std::int32_t ToInteger32(double value);
// Rounded to single precision; beyond its range raises Failure 6.
float ToSingle(double value);

}  // namespace zota

#endif  // ZOTA_TEXTIO_TEXT_TO_NUMBER_H_
