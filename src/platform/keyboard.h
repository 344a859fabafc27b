// The keyboard seam: keys typed by the operator, and pauses a key press ends early.
#ifndef ZOTA_PLATFORM_KEYBOARD_H_
#define ZOTA_PLATFORM_KEYBOARD_H_

#include <optional>
#include <string>
#include <vector>

namespace zota {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key and returns it: a byte, '\r' for Enter, 8 for Backspace. Returns
  // nullopt at the end of input (stdin not a terminal and exhausted), so nothing ever hangs.
  virtual std::optional<char> ReadKey() = 0;
  // Waits `seconds`, or until a key is pressed (the key is consumed). Without a terminal it
  // returns at once.
  virtual void Pause(int seconds) = 0;
};

// Keys given in advance, for tests. Records the pauses asked for.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string keys = "") : keys_(std::move(keys)) {}
  std::optional<char> ReadKey() override;
  void Pause(int seconds) override;

  void Type(const std::string& keys) { keys_ += keys; }
  // Keys not read yet.
  std::string Remaining() const { return keys_.substr(next_); }
  const std::vector<int>& pauses() const { return pauses_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  std::vector<int> pauses_;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_KEYBOARD_H_
