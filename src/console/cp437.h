// Code page 437: the glyph each byte shows on the text screen, as UTF-8 for a terminal or a log.
#ifndef ZOTA_CONSOLE_CP437_H_
#define ZOTA_CONSOLE_CP437_H_

#include <string>
#include <string_view>

namespace zota {

// Appends the UTF-8 form of the glyph of `byte` (control codes show their pictures, NUL a blank).
void AppendGlyph(std::string& out, unsigned char byte);

// The UTF-8 form of a CP437 text, glyph by glyph.
std::string Utf8FromCp437(std::string_view text);

// The CP437 form of a UTF-8 text, the inverse of Utf8FromCp437: each character becomes the byte
// whose glyph it is (a blank becomes 32), one without a glyph in CP437, or a byte that is no
// UTF-8, becomes "?".
std::string Cp437FromUtf8(std::string_view text);

}  // namespace zota

#endif  // ZOTA_CONSOLE_CP437_H_
