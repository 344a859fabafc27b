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

// The text to print for `zota --help`, `zota -h` or `zota --version` (the one argument given);
// nullopt for any other command line, which is a switch for the program driver.
std::optional<std::string> LinuxOptionText(const std::vector<std::string>& arguments);

}  // namespace zota

#endif  // ZOTA_DRIVER_LINUX_OPTIONS_H_
