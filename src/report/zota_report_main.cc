// zota-report: the period's figures as a bulletin for callers, a web page, CSV or JSON.
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/errno_failure.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/standard_streams.h"
#include "platform/system_file_system.h"
#include "platform/threads.h"
#include "report/report_program.h"

// Hands the arguments, without the program's name, to RunReport and then writes the two texts it
// returns, standard output first, before exiting with its code.
int main(int argc, char** argv) {
  zota::PrepareStandardStreams();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Declared before the file system that is given it, so it is destroyed after it.
  zota::Threads threads(zota::DefaultWorkerCount());
  std::unique_ptr<zota::FileSystem> files = zota::OpenSystemFileSystem(threads);
  zota::SystemClock clock;
  zota::ReportResult result =
      zota::RunReport(*files, clock, threads, zota::CurrentWorkingDirectory(), arguments);
  if (!zota::WriteStandardOutput(result.standard_output)) {
    // errno is read before anything else is written, as a later call could change it. This failure
    // replaces the report's own error text and exit code.
    const zota::Failure failure(zota::FailureCodeForErrno(errno), "standard output");
    zota::WriteStandardError(zota::ErrorMessageLine(failure.ReportLine()));
    return zota::kExitFailed;
  }
  zota::WriteStandardError(result.standard_error);
  return result.exit_code;
}
