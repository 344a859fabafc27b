/*
 * Runs a table of console key events through KeyOfConsoleEvent and compares each result with the
 * byte a terminal would give, or with nullopt where no key was pressed.
 */
#include "platform/console_key_events.h"

#include <gtest/gtest.h>

namespace zota {
namespace {

TEST(ConsoleKeyEventsTest, KeysAsATerminalGivesThem) {
  struct Case {
    ConsoleKeyEvent event;
    std::optional<char> key;
  };
  // The character decides before the key code: 0x84 lies in the function key range, yet its
  // character 0x82 comes back instead of ESC. The release row repeats the first row's key and
  // character, so key_down alone makes it nullopt.
  const Case cases[] = {
      {{true, 0x41, 'a'}, 'a'},
      {{true, 0x31, '1'}, '1'},
      {{true, 0x0D, '\r'}, '\r'},
      {{true, 0x0D, '\n'}, '\r'},  // Ctrl-Enter
      {{true, 0x08, 8}, static_cast<char>(8)},
      {{true, 0x08, 127}, static_cast<char>(8)},  // Ctrl-Backspace
      {{true, 0x1B, 27}, static_cast<char>(27)},
      {{true, 0x26, 0}, static_cast<char>(27)},       // up
      {{true, 0x22, 0}, static_cast<char>(27)},       // page down
      {{true, 0x2E, 0}, static_cast<char>(27)},       // Delete
      {{true, 0x70, 0}, static_cast<char>(27)},       // F1
      {{true, 0x7B, 0}, static_cast<char>(27)},       // F12
      {{true, 0x84, 0x82}, static_cast<char>(0x82)},  // a character outside ASCII, in 437
      {{false, 0x41, 'a'}, std::nullopt},             // a release
      {{true, 0x10, 0}, std::nullopt},                // Shift alone
      {{true, 0x11, 0}, std::nullopt},                // Ctrl alone
      {{true, 0x14, 0}, std::nullopt},                // Caps Lock
  };
  for (const Case& c : cases) {
    // The character is widened to int so that a failure prints its number, not a raw byte.
    EXPECT_EQ(KeyOfConsoleEvent(c.event), c.key)
        << "key " << c.event.virtual_key << " character " << int{c.event.character};
  }
}

}  // namespace
}  // namespace zota
