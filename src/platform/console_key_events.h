// A console's key events (as the Windows console reports them) read as the keys a terminal
// gives: the same key the same byte on every system.
#ifndef ZOTA_PLATFORM_CONSOLE_KEY_EVENTS_H_
#define ZOTA_PLATFORM_CONSOLE_KEY_EVENTS_H_

#include <cstdint>
#include <optional>

namespace zota {

struct ConsoleKeyEvent {
  bool key_down = false;
  std::uint16_t virtual_key = 0;  // the console's key code (0x25-0x28 the arrows, 0x70 F1)
  unsigned char character = 0;    // the key's character in code page 437; 0 for none
};

// The key of `event`, nullopt for one that is no key press (a release, Shift alone): Enter
// '\r', Backspace 8, an arrow, function or editing key ESC, as one key, as on a terminal.
std::optional<char> KeyOfConsoleEvent(const ConsoleKeyEvent& event);

}  // namespace zota

#endif  // ZOTA_PLATFORM_CONSOLE_KEY_EVENTS_H_
