// zota-watch: keeps the tallies up to date from the Linux side, for boards that cannot run
// zota at log-off.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "context/run_context.h"
#include "platform/clock.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/standard_streams.h"
#include "platform/system_file_system.h"
#include "platform/threads.h"
#include "watch/watch_options.h"
#include "watch/watcher.h"

// Turns the command line into one call of RunWatcher, whose result becomes the exit code. A bad
// command line, help and version are answered first, in that order, before the directory is
// changed. Then the directory is entered, the objects a run needs are built as locals, and the
// context that ties them together comes last.
int main(int argc, char** argv) {
  zota::PrepareStandardStreams();
  zota::WatchOptions options = zota::ParseWatchOptions({argv + 1, argv + argc});
  if (!options.error.empty()) {
    std::cerr << "zota-watch: " << options.error << '\n' << zota::kWatchUsage;
    return zota::kExitBadCommandLine;
  }
  if (options.help) {
    std::cout << zota::kWatchUsage << zota::WatchHelp();
    return zota::kExitDone;
  }
  if (options.version) {
    std::cout << "zota-watch " ZOTA_VERSION "\n";
    return zota::kExitDone;
  }
  try {
    // Has to come before CurrentWorkingDirectory below, whose result becomes the caller_directory
    // that RunWatcher works in.
    if (!options.directory.empty()) zota::ChangeDirectory(options.directory);
  } catch (const zota::Failure& failure) {
    std::cerr << "zota-watch: " << failure.ReportLine() << '\n';
    return zota::kExitFailed;
  }
  zota::Threads threads(zota::DefaultWorkerCount());
  // Given threads, so threads is declared first: locals are destroyed in reverse order, and it
  // outlives the file system.
  std::unique_ptr<zota::FileSystem> files = zota::OpenSystemFileSystem(threads);
  zota::SystemClock clock;
  zota::Screen screen;  // never shown: nothing of the watcher's goes to a screen
  zota::NoKeyboard keyboard;
  std::string caller_directory;
  try {
    caller_directory = zota::CurrentWorkingDirectory();
  } catch (const zota::Failure& failure) {
    std::cerr << "zota-watch: " << failure.ReportLine() << '\n';
    return zota::kExitFailed;
  }
  zota::RunContext context{*files, screen, keyboard, clock, threads, caller_directory};
  return zota::RunWatcher(context, options, std::cout, std::cerr);
}
