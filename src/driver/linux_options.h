// The options a Linux user tries first: answered before anything else, without ZOTA.CFG.
#ifndef ZOTA_DRIVER_LINUX_OPTIONS_H_
#define ZOTA_DRIVER_LINUX_OPTIONS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

// The version of the build, as the project gives it.
std::string_view Version();

// What the process writes and how it ends, for a command line that is no switch.
struct LinuxOptionAnswer {
  int exit_code = 0;
  std::string standard_output;
  std::string standard_error;
};

// The answer to `zota --help`, `zota -h` or `zota --version` (the one argument given), and exit
// code 2 with the usage for any other command line whose first argument starts with "-", which
// no switch does; nullopt for the rest, which is a switch for the program driver.
std::optional<LinuxOptionAnswer> AnswerLinuxOptions(const std::vector<std::string>& arguments);

}  // namespace zota

#endif  // ZOTA_DRIVER_LINUX_OPTIONS_H_
