/*
 * Runs a command line through the shell and gathers its standard output and exit status.
 */
#include <stdio.h>
#include <sys/wait.h>

#include <stdexcept>

#include "testing/shell_command.h"

namespace zota {

ShellResult RunShell(const std::string& command_line) {
  FILE* pipe = ::popen(command_line.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command_line);
  ShellResult result;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  int status = ::pclose(pipe);
  // A command ended by a signal leaves the status as ShellResult first set it.
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace zota
