// The program driver: start-up, the switch and its dispatch, and the failure report.
#ifndef ZOTA_DRIVER_PROGRAM_H_
#define ZOTA_DRIVER_PROGRAM_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "context/run_context.h"
#include "driver/configuration.h"

namespace zota {

// The command tail: the arguments joined by one blank.
std::string CommandTail(const std::vector<std::string>& arguments);
// The switch: the tail up to a CR or NUL, leading blanks removed, a-z upper-cased.
std::string MakeSwitch(std::string_view command_tail);

// Starts the operation the switch names (or the help screen, or "Nothing to do!") and returns
// the exit code. Failures are raised.
int RunSwitch(RunContext& context, const Configuration& config, const std::string& zota_switch);

// One whole run: clear the screen, read ZOTA.CFG, run the switch. An unhandled failure ends with
// the failure report and exit code 255.
int RunProgram(RunContext& context, std::string_view command_tail);
// The same, with the caller directory found first by `find_caller_directory` (the current
// directory): one that cannot be found, deleted under the run, ends with the failure report.
int RunProgram(RunContext& context, std::string_view command_tail,
               const std::function<std::string()>& find_caller_directory);

}  // namespace zota

#endif  // ZOTA_DRIVER_PROGRAM_H_
