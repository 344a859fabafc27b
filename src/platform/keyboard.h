// The keyboard seam: keys typed by the operator, and pauses a key press ends early.
#ifndef ZOTA_PLATFORM_KEYBOARD_H_
#define ZOTA_PLATFORM_KEYBOARD_H_

#include <optional>

namespace zota {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key and returns it: a byte, '\r' for Enter, 8 for Backspace. Returns
  // nullopt at the end of input (stdin not a terminal and exhausted), so nothing ever hangs.
  virtual std::optional<char> ReadKey() = 0;
  // Waits `seconds`, or until a key is pressed (the key is consumed). Returns at once when the
  // keyboard does not wait (Waits).
  virtual void Pause(int seconds) = 0;
  // True when a wait is for someone who sees the screen and can press a key: standard input
  // and standard output both terminals. Otherwise the waits for a key, the pauses and the
  // reports' page pauses do not wait; questions still read their answer.
  virtual bool Waits() const { return true; }
};

// The keyboard of a program that asks nothing and pauses for nothing: no keys, no waits.
class NoKeyboard : public Keyboard {
 public:
  std::optional<char> ReadKey() override { return std::nullopt; }
  void Pause(int) override {}
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_KEYBOARD_H_
