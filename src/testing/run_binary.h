// Running a built program from a test as a board's batch step runs it: no terminal, a given
// standard input or none, its output kept, its exit status told.
#ifndef ZOTA_TESTING_RUN_BINARY_H_
#define ZOTA_TESTING_RUN_BINARY_H_

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zota {

struct BinaryRun {
  std::string program;  // a path, or a name looked up in PATH
  std::vector<std::string> args = {};
  std::string directory = {};             // where it runs; empty for the test's own
  std::optional<std::string> input = {};  // its standard input; none (/dev/null, NUL) when unset
  // Standard error into the same output as standard output, in the order written.
  bool errors_into_output = false;
  // As root: the run becomes nobody (so that taken-away permissions count), who must be able to
  // reach the program (ProgramForNobody) and the directory. Windows has no root: nothing changes.
  bool as_nobody = false;
  // Set in its environment on top of the test's.
  std::vector<std::pair<std::string, std::string>> environment = {};
  // A run still going then is killed.
  std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

struct BinaryResult {
  // The exit status (127 when the program could not be run, 121 when its directory could not be
  // entered, 122 when it could not become nobody: its standard error then says so); 1000 + the
  // signal when a signal ended it; -1 when it could not be started or was killed for running
  // past the timeout.
  int exit_code = -1;
  std::string out = {};  // standard output (with standard error when errors_into_output)
  std::string err = {};  // standard error, when kept apart
  // The most memory the run held at once (its peak resident set), in KiB. What the test holds
  // when it starts the run counts too (the run begins as a copy of it): compare runs with one
  // another, or with a figure well above the test's own. On Windows, the peak working set.
  long peak_memory_kib = 0;
};

BinaryResult RunBinary(const BinaryRun& run);

}  // namespace zota

#endif  // ZOTA_TESTING_RUN_BINARY_H_
