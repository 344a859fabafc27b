// The product's two title lines, the help screen and the operation screen.
#ifndef ZOTA_DRIVER_TITLE_H_
#define ZOTA_DRIVER_TITLE_H_

#include <string_view>

#include "console/screen.h"

namespace zota {

// 38 characters, naming the product and its version.
constexpr std::string_view kTitleLine = "ZOTA v1.0 - Message Conference Counter";
constexpr std::string_view kSecondTitleLine = "Counts the messages callers read per conference";
static_assert(kTitleLine.size() == 38);

// The 17 lines of the help screen at the cursor, in colour 15 on 0.
void ShowHelp(Screen& screen);

// The title bar on row 1 (colour 14 on 1) and the text window of rows 3 to 21 in colour 15 on 0.
void SetUpOperationScreen(Screen& screen);

}  // namespace zota

#endif  // ZOTA_DRIVER_TITLE_H_
