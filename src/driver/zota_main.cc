// zota: the program a board runs at log-on and log-off, and the operator runs for statistics.
#include <string>
#include <vector>

#include "console/terminal_session.h"
#include "context/run_context.h"
#include "driver/program.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  zota::PosixFileSystem files;
  zota::SystemClock clock;
  zota::Screen screen;
  auto session = zota::TerminalSession::Open();
  screen.SetDisplay(&session->display());
  zota::RunContext context{files, screen, session->keyboard(), clock,
                           zota::CurrentWorkingDirectory()};
  int exit_code = zota::RunProgram(context, zota::CommandTail(arguments));
  session->Close(screen);
  screen.SetDisplay(nullptr);
  return exit_code;
}
