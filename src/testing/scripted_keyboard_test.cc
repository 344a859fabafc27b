/*
 * Checks that a pause uses up one key typed ahead, and is still recorded when no key is left.
 */
#include "testing/scripted_keyboard.h"

#include <gtest/gtest.h>

namespace zota {
namespace {

TEST(ScriptedKeyboardTest, PauseConsumesAKeyTypedAhead) {
  ScriptedKeyboard keyboard("ab");
  keyboard.Pause(4);
  EXPECT_EQ(keyboard.Remaining(), "b");
  EXPECT_EQ(keyboard.ReadKey(), 'b');
  keyboard.Pause(2);
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
  EXPECT_EQ(keyboard.pauses(), (std::vector<int>{4, 2}));
}

}  // namespace
}  // namespace zota
