// The real console: decides once, at start-up, how the screen is shown and keys are read, from
// whether stdout and stdin are terminals; restores the terminal on every way out.
#ifndef ZOTA_CONSOLE_TERMINAL_SESSION_H_
#define ZOTA_CONSOLE_TERMINAL_SESSION_H_

#include <memory>

#include "console/screen.h"
#include "platform/keyboard.h"

namespace zota {

class TerminalSession {
 public:
  virtual ~TerminalSession() = default;  // restores the terminal's modes and colours

  // stdout a terminal: the screen mirrored with ANSI sequences (code page 437 glyphs, updates
  // coalesced). Otherwise plain lines with no escape byte. stdin a terminal: raw keys through
  // termios; otherwise bytes from stdin, pauses that do not wait. Installs handlers so that
  // SIGINT, SIGTERM and SIGHUP restore the terminal before the process ends.
  static std::unique_ptr<TerminalSession> Open();

  virtual ScreenDisplay& display() = 0;
  virtual Keyboard& keyboard() = 0;
  // Shows the final screen and puts the terminal back as it was.
  virtual void Close(const Screen& screen) = 0;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_TERMINAL_SESSION_H_
