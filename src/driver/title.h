// The help screen and the operation screen (title bar and text window).
#ifndef ZOTA_DRIVER_TITLE_H_
#define ZOTA_DRIVER_TITLE_H_

#include <string_view>

#include "console/screen.h"
#include "console/title_line.h"

namespace zota {

// The 17 lines of the help screen at the cursor, in colour 15 on 0.
void ShowHelp(Screen& screen);

// The title bar on row 1 (colour 14 on 1) and the text window of rows 3 to 21 in colour 15 on 0.
void SetUpOperationScreen(Screen& screen);

}  // namespace zota

#endif  // ZOTA_DRIVER_TITLE_H_
