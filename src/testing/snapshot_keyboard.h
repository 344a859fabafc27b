// A scripted keyboard that keeps a copy of the screen each time the program reads a key or
// pauses: what the screen showed then, though the run clears it afterwards.
#ifndef ZOTA_TESTING_SNAPSHOT_KEYBOARD_H_
#define ZOTA_TESTING_SNAPSHOT_KEYBOARD_H_

#include <functional>
#include <optional>
#include <vector>

#include "console/screen.h"
#include "testing/scripted_keyboard.h"

namespace zota {

class SnapshotKeyboard : public ScriptedKeyboard {
 public:
  explicit SnapshotKeyboard(const Screen& screen) : screen_(&screen) {}
  std::optional<char> ReadKey() override;
  void Pause(int seconds) override;

  // screens()[i] is the screen as it stood when key i was asked for.
  const std::vector<Screen>& screens() const { return screens_; }
  // pause_screens()[i] is the screen as it stood when pause i began, with waits or without.
  const std::vector<Screen>& pause_screens() const { return pause_screens_; }
  // Called as each key is asked for, after the copy is kept.
  std::function<void()> on_key;

 private:
  const Screen* screen_;  // a pointer, so that a test can start a keyboard afresh
  std::vector<Screen> screens_;
  std::vector<Screen> pause_screens_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_SNAPSHOT_KEYBOARD_H_
