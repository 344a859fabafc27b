// How numbers become text: the printed-number form of print statements and the patterns of
// FormatNumber.
#ifndef ZOTA_TEXTIO_PRINTED_NUMBER_H_
#define ZOTA_TEXTIO_PRINTED_NUMBER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zota {

// Sign position ("-" or a blank), digits, one trailing blank: 5 gives " 5 ", -5 gives "-5 ".
// Integers (16 and 32 bits) print all their digits.
std::string NumberToPrintedText(std::int32_t value);
// Single precision: 7 significant digits, exponent "E" beyond 7 places (" 1.234568E+07 ").
std::string NumberToPrintedText(float value);
// Double precision: 15 significant digits, exponent "D" beyond 15 places.
std::string NumberToPrintedText(double value);

// Appends the printed-number form of a 32-bit integer; the fast path of the tally writers.
void AppendPrintedNumber(std::string& out, std::int32_t value);

// The general number form: the printed digits with "-" before a negative value and no blanks.
std::string FormatNumber(double value);
// The patterns "00" (at least two digits) and "##,###,###" (groups of three with ",").
std::string FormatNumber(double value, std::string_view pattern);

}  // namespace zota

#endif  // ZOTA_TEXTIO_PRINTED_NUMBER_H_
