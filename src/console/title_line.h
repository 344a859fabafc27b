// The product's two title lines, shown by the help screen, the title bar and the log-on.
#ifndef ZOTA_CONSOLE_TITLE_LINE_H_
#define ZOTA_CONSOLE_TITLE_LINE_H_

#include <string_view>

namespace zota {

// 38 characters, naming the product and its version (ZOTA_VERSION, the build's).
constexpr std::string_view kTitleLine = "ZOTA v" ZOTA_VERSION " - Message Conference Counter";
constexpr std::string_view kSecondTitleLine = "Counts the messages callers read per conference";
static_assert(kTitleLine.size() == 38);

}  // namespace zota

#endif  // ZOTA_CONSOLE_TITLE_LINE_H_
