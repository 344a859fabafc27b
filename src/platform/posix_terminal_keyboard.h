// Keys from a terminal in raw mode, read through its descriptor.
#ifndef ZOTA_PLATFORM_POSIX_TERMINAL_KEYBOARD_H_
#define ZOTA_PLATFORM_POSIX_TERMINAL_KEYBOARD_H_

#include <optional>

#include "platform/keyboard.h"

namespace zota {

// Reads keys from `fd`, a terminal the caller has put into raw mode (no line editing, no echo).
// An escape sequence (an arrow or function key) comes back as one key, ESC.
class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(int fd) : fd_(fd) {}
  std::optional<char> ReadKey() override;
  // Waits with poll() until the time is up or a key arrives; the key is consumed.
  void Pause(int seconds) override;

 private:
  std::optional<unsigned char> ReadByte();
  // True when a byte arrives within `milliseconds`.
  bool WaitForByte(int milliseconds);
  void SkipEscapeSequence();

  int fd_;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_POSIX_TERMINAL_KEYBOARD_H_
