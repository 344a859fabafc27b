// Running a shell command line from a test, for tests that drive the built programs.
#ifndef ZOTA_TESTING_SHELL_COMMAND_H_
#define ZOTA_TESTING_SHELL_COMMAND_H_

#include <string>
#include <string_view>

namespace zota {

struct ShellResult {
  int status = -1;     // the exit status, or -1 when the command did not end normally
  std::string output;  // what it wrote to stdout
};

// Runs `command_line` with /bin/sh and returns its exit status and standard output. Windows has
// no POSIX shell: there it is status 127, as for a command sh cannot find.
ShellResult RunShell(const std::string& command_line);

// The text as one shell word, in single quotes.
std::string ShellQuote(std::string_view text);

}  // namespace zota

#endif  // ZOTA_TESTING_SHELL_COMMAND_H_
