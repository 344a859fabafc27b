// The test support's names between the program's bytes (code page 437, as the file layer reads
// them) and the UTF-16 the Windows calls take.
#ifndef ZOTA_TESTING_WINDOWS_WIDE_TEXT_H_
#define ZOTA_TESTING_WINDOWS_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace zota {

std::wstring WideText(std::string_view bytes);
std::string NarrowText(std::wstring_view wide);

}  // namespace zota

#endif  // ZOTA_TESTING_WINDOWS_WIDE_TEXT_H_
