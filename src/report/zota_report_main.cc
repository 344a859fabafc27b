// zota-report: the period's figures as a bulletin for callers, a web page, CSV or JSON.
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/posix_errors.h"
#include "platform/system_file_system.h"
#include "platform/threads.h"
#include "report/report_program.h"

namespace {

// False when the descriptor refuses the bytes (a full disk, a closed pipe).
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zota::Threads threads(zota::DefaultWorkerCount());
  std::unique_ptr<zota::FileSystem> files = zota::OpenSystemFileSystem(threads);
  zota::SystemClock clock;
  zota::ReportResult result =
      zota::RunReport(*files, clock, threads, zota::CurrentWorkingDirectory(), arguments);
  if (!WriteAll(STDOUT_FILENO, result.standard_output)) {
    const zota::Failure failure(zota::FailureCodeForErrno(errno), "standard output");
    WriteAll(STDERR_FILENO, zota::ErrorMessageLine(failure.ReportLine()));
    return zota::kExitFailed;
  }
  WriteAll(STDERR_FILENO, result.standard_error);
  return result.exit_code;
}
