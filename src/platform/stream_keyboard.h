// Keys from a standard input that is no console (a batch step, a file, a pipe), where nothing
// may wait.
#ifndef ZOTA_PLATFORM_STREAM_KEYBOARD_H_
#define ZOTA_PLATFORM_STREAM_KEYBOARD_H_

#include <functional>
#include <optional>

#include "platform/keyboard.h"

namespace zota {

// One key per byte of `read_byte`, nullopt at the end of input or on an error. A line end (LF,
// CR or CR LF) is one Enter. Pauses return at once.
class StreamKeyboard : public Keyboard {
 public:
  using ByteSource = std::function<std::optional<unsigned char>()>;
  explicit StreamKeyboard(ByteSource read_byte) : read_byte_(std::move(read_byte)) {}
  std::optional<char> ReadKey() override;
  void Pause(int) override {}
  bool Waits() const override { return false; }

 private:
  ByteSource read_byte_;
  bool after_cr_ = false;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_STREAM_KEYBOARD_H_
