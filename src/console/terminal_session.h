// The real console: decides once, at start-up, how the screen is shown and keys are read, from
// whether stdout and stdin are terminals; restores the terminal on every way out.
#ifndef ZOTA_CONSOLE_TERMINAL_SESSION_H_
#define ZOTA_CONSOLE_TERMINAL_SESSION_H_

#include <memory>

#include "console/error_stream.h"
#include "console/interrupt_notice.h"
#include "console/screen.h"
#include "platform/keyboard.h"

namespace zota {

class TerminalSession {
 public:
  virtual ~TerminalSession() = default;  // restores the terminal's modes and colours

  // The smallest terminal the screen is shown on; a smaller one gets plain lines.
  static constexpr int kMinimumColumns = 80;
  static constexpr int kMinimumRows = 24;

  // stdout a terminal of at least 80x24: the screen mirrored with ANSI sequences (code page 437
  // glyphs, updates coalesced). Otherwise plain lines with no escape byte (on a smaller terminal
  // after one line saying so). stdin a terminal: raw keys; otherwise bytes from
  // stdin. Waits for a key and pauses wait only when both are terminals. Installs handlers so
  // that SIGINT, SIGTERM and SIGHUP restore the terminal before the process ends.
  static std::unique_ptr<TerminalSession> Open();

  virtual ScreenDisplay& display() = 0;
  virtual Keyboard& keyboard() = 0;
  // Standard error, when standard output is no terminal; its lines go out after the screen's
  // last ones, at Close. Null otherwise.
  virtual ErrorStream* error_stream() = 0;
  virtual InterruptNotice& interrupt_notice() = 0;
  // Shows the final screen and puts the terminal back as it was.
  virtual void Close(const Screen& screen) = 0;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_TERMINAL_SESSION_H_
