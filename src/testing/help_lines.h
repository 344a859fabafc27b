// The help screen as the tests expect to see it, written out line by line.
#ifndef ZOTA_TESTING_HELP_LINES_H_
#define ZOTA_TESTING_HELP_LINES_H_

#include <string>
#include <vector>

#include "console/title_line.h"

namespace zota {

inline const std::vector<std::string>& ExpectedHelpLines() {
  static const std::vector<std::string> lines = {
      std::string(kTitleLine),
      std::string(kSecondTitleLine),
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
  return lines;
}

}  // namespace zota

#endif  // ZOTA_TESTING_HELP_LINES_H_
