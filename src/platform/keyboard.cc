#include "platform/keyboard.h"

namespace zota {

std::optional<char> ScriptedKeyboard::ReadKey() {
  if (next_ >= keys_.size()) return std::nullopt;
  return keys_[next_++];
}

void ScriptedKeyboard::Pause(int seconds) {
  if (!waits_) return;
  pauses_.push_back(seconds);
  // A key typed ahead ends the pause, as on the real keyboard.
  if (next_ < keys_.size()) ++next_;
}

}  // namespace zota
