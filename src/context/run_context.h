// The run context: the platform seams and the caller directory, handed to every operation.
#ifndef ZOTA_CONTEXT_RUN_CONTEXT_H_
#define ZOTA_CONTEXT_RUN_CONTEXT_H_

#include <string>

#include "console/screen.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"

namespace zota {

struct RunContext {
  FileSystem& files;
  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;
  // The absolute path of the directory the run started in; all of ZOTA's own files lie there.
  std::string caller_directory;
  // How long a run waits for another run's hold on the run lock before it gives up.
  int lock_wait_ms = 60'000;

  // The name of one of ZOTA's own files: the caller directory, a backslash and the name.
  std::string OwnFile(std::string_view name) const { return JoinName(caller_directory, name); }
};

// The full path of the caller directory.
inline std::string CurrentDirectoryPath(const RunContext& context) {
  return context.caller_directory;
}

}  // namespace zota

#endif  // ZOTA_CONTEXT_RUN_CONTEXT_H_
