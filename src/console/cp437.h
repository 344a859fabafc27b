// Code page 437: the glyph each byte shows on the text screen, as UTF-8 for a terminal or a log.
#ifndef ZOTA_CONSOLE_CP437_H_
#define ZOTA_CONSOLE_CP437_H_

#include <string>

namespace zota {

// Appends the UTF-8 form of the glyph of `byte` (control codes show their pictures, NUL a blank).
void AppendGlyph(std::string& out, unsigned char byte);

}  // namespace zota

#endif  // ZOTA_CONSOLE_CP437_H_
