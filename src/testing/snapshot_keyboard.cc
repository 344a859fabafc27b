/*
 * Copies the screen before each key read or pause goes on to the scripted keyboard.
 */
#include "testing/snapshot_keyboard.h"

namespace zota {

std::optional<char> SnapshotKeyboard::ReadKey() {
  screens_.push_back(*screen_);
  if (on_key) on_key();
  return ScriptedKeyboard::ReadKey();
}

void SnapshotKeyboard::Pause(int seconds) {
  pause_screens_.push_back(*screen_);
  ScriptedKeyboard::Pause(seconds);
}

}  // namespace zota
