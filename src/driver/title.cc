/*
 * Draws the two fixed layouts, both through the screen's current position and colours. ShowHelp
 * prints wherever the cursor stands, so it serves the plain screen and the text window alike.
 */
#include "driver/title.h"

#include <string>

#include "console/colors.h"

namespace zota {

void ShowHelp(Screen& screen) {
  static constexpr std::string_view kLines[] = {
      kTitleLine,
      kSecondTitleLine,
      "",
      "",
      "ZOTA Syntax:",
      "",
      "ZOTA <switch>",
      "",
      "/S = Setup",
      "/I = Caller inprocessing",
      "/O = Caller outprocessing or /O[x] = Caller [x] processing",
      "/ALL = All Caller processing",
      "/C[x] = Message Statistics",
      "        [x] = 1 Display only",
      "              2 Display and Text file",
      "              3 Text file only",
      "/R = Reset",
  };
  screen.SetColor(kOrdinaryText, kBlack);
  for (std::string_view line : kLines) {
    screen.Print(line);
    screen.NewLine();
  }
}

void SetUpOperationScreen(Screen& screen) {
  screen.Locate(1, 1);
  screen.SetColor(kTitleBarText, kTitleBarBackground);
  screen.Print(std::string(21, ' '));
  screen.Print(kTitleLine);
  // One blank fewer than on the left: the bar ends at column 79.
  screen.Print(std::string(20, ' '));
  screen.SetColor(kOrdinaryText, kBlack);
  // Setting the window also leaves the cursor at row 3, column 1, where the operation's text
  // begins.
  screen.SetWindow(3, 21);
}

}  // namespace zota
