#include "testing/shell_command.h"

namespace zota {

// Windows has no /bin/sh: every command line ends as sh ends one it cannot find.
ShellResult RunShell(const std::string& /*command_line*/) { return {127, ""}; }

}  // namespace zota
