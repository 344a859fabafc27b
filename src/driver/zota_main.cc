// zota: the program a board runs at log-on and log-off, and the operator runs for statistics.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal_session.h"
#include "context/run_context.h"
#include "driver/linux_options.h"
#include "driver/program.h"
#include "platform/clock.h"
#include "platform/exit_status.h"
#include "platform/standard_streams.h"
#include "platform/system_file_system.h"
#include "platform/threads.h"

namespace {

int Run(const std::vector<std::string>& arguments) {
  // The run's threads end with it, after the file layer that hands them work.
  zota::Threads threads(zota::DefaultWorkerCount());
  std::unique_ptr<zota::FileSystem> files = zota::OpenSystemFileSystem(threads);
  zota::SystemClock clock;
  zota::Screen screen;
  auto session = zota::TerminalSession::Open();
  screen.SetDisplay(&session->display());
  zota::RunContext context{*files, screen, session->keyboard(), clock, threads, ""};
  context.error_stream = session->error_stream();
  context.interrupt_notice = &session->interrupt_notice();
  int exit_code =
      zota::RunProgram(context, zota::CommandTail(arguments), zota::CurrentWorkingDirectory);
  session->Close(screen);
  screen.SetDisplay(nullptr);
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  zota::PrepareStandardStreams();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (std::optional<zota::LinuxOptionAnswer> answer = zota::AnswerLinuxOptions(arguments)) {
    zota::WriteStandardOutput(answer->standard_output);
    zota::WriteStandardError(answer->standard_error);
    return answer->exit_code;
  }
  // The run reports its own failures; this is for what nothing below foresaw, so that a batch
  // step still gets a line and the failure's exit code rather than an abort.
  try {
    return Run(arguments);
  } catch (const std::exception& error) {
    zota::WriteStandardError("zota: " + std::string(error.what()) + "\n");
  } catch (...) {
    zota::WriteStandardError("zota: the run ended on an unknown error\n");
  }
  return zota::kExitFailed;
}
