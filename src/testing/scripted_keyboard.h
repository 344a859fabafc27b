// A keyboard whose keys are given in advance, for tests.
#ifndef ZOTA_TESTING_SCRIPTED_KEYBOARD_H_
#define ZOTA_TESTING_SCRIPTED_KEYBOARD_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace zota {

// Keys given in advance, for tests. Records the pauses asked for.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string keys = "") : keys_(std::move(keys)) {}
  std::optional<char> ReadKey() override {
    if (next_ >= keys_.size()) return std::nullopt;
    return keys_[next_++];
  }
  void Pause(int seconds) override {
    if (!waits_) return;
    pauses_.push_back(seconds);
    // A key typed ahead ends the pause, as on the real keyboard.
    if (next_ < keys_.size()) ++next_;
  }

  void Type(const std::string& keys) { keys_ += keys; }
  // As a run without a terminal: no pause is made (or recorded), no key waited for.
  void SetWaits(bool waits) { waits_ = waits; }
  bool Waits() const override { return waits_; }
  // Keys not read yet.
  std::string Remaining() const { return keys_.substr(next_); }
  const std::vector<int>& pauses() const { return pauses_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  std::vector<int> pauses_;
  bool waits_ = true;
};

}  // namespace zota

#endif  // ZOTA_TESTING_SCRIPTED_KEYBOARD_H_
