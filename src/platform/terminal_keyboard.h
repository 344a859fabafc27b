// The real keyboards: keys from a terminal in raw mode, or bytes from a stdin that is no
// terminal (a batch step), where nothing may wait.
#ifndef ZOTA_PLATFORM_TERMINAL_KEYBOARD_H_
#define ZOTA_PLATFORM_TERMINAL_KEYBOARD_H_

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

// Reads bytes from `fd`: one key per byte, nullopt at the end of input or on an error. A line
// end (LF, CR or CR LF) is one Enter. Pauses return at once.
class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(int fd) : fd_(fd) {}
  std::optional<char> ReadKey() override;
  void Pause(int) override {}
  bool Waits() const override { return false; }

 private:
  std::optional<unsigned char> ReadByte();

  int fd_;
  bool after_cr_ = false;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_TERMINAL_KEYBOARD_H_
