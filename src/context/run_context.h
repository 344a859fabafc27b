// The run context: the platform seams and the caller directory, handed to every operation.
#ifndef ZOTA_CONTEXT_RUN_CONTEXT_H_
#define ZOTA_CONTEXT_RUN_CONTEXT_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/error_stream.h"
#include "console/interrupt_notice.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/threads.h"

namespace zota {

struct RunContext {
  FileSystem& files;
  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;
  // The workers the run may set beside its own thread, and how many (platform/threads.h says
  // what they may do).
  Threads& threads;
  // The absolute path of the directory the run started in; all of ZOTA's own files lie there.
  std::string caller_directory;
  // How long a run waits for another run's hold on the run lock before it gives up.
  int lock_wait_ms = 60'000;
  // Standard error when standard output is no terminal; null when the screen is seen.
  ErrorStream* error_stream = nullptr;
  // What a signal says when it ends the run part-way through work that must be finished; null
  // when signals are not caught (tests).
  InterruptNotice* interrupt_notice = nullptr;
  // Where the lines go that a run says while it waits for the run lock (that it waits, that it
  // gave up): the screen when null. A program without a screen on view hands its own.
  std::function<void(std::string_view line)> lock_notice = nullptr;

  // Arms the interrupt notice, where there is one.
  void ArmInterruptNotice(std::string_view line) const {
    if (interrupt_notice != nullptr) interrupt_notice->Arm(line);
  }
  // A line for standard error, where there is one.
  void TellStandardError(std::string_view line) const {
    if (error_stream != nullptr) error_stream->WriteLine(line);
  }

  // One line about the wait for the run lock, through lock_notice or on a line of its own on
  // the screen, shown at once.
  void TellLockWait(std::string_view line) const {
    if (lock_notice) {
      lock_notice(line);
      return;
    }
    if (screen.column() != 1) screen.NewLine();
    screen.Print(line);
    screen.NewLine();
    screen.Flush();
  }

  // The name of one of ZOTA's own files: the caller directory, a backslash and the name.
  std::string OwnFile(std::string_view name) const { return JoinName(caller_directory, name); }
};

// The full path of the caller directory.
inline std::string CurrentDirectoryPath(const RunContext& context) {
  return context.caller_directory;
}

}  // namespace zota

#endif  // ZOTA_CONTEXT_RUN_CONTEXT_H_
