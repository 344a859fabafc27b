#include "platform/console_key_events.h"

namespace zota {

namespace {

// Page up to the arrows, Insert and Delete, F1 to F24: the keys a terminal sends as an escape
// sequence.
bool IsSequenceKey(std::uint16_t virtual_key) {
  return (virtual_key >= 0x21 && virtual_key <= 0x28) || virtual_key == 0x2D ||
         virtual_key == 0x2E || (virtual_key >= 0x70 && virtual_key <= 0x87);
}

}  // namespace

std::optional<char> KeyOfConsoleEvent(const ConsoleKeyEvent& event) {
  if (!event.key_down) return std::nullopt;
  switch (event.character) {
    case 0:
      if (IsSequenceKey(event.virtual_key)) return static_cast<char>(27);
      return std::nullopt;
    case '\n':
      return '\r';
    case 127:
      return static_cast<char>(8);
    default:
      return static_cast<char>(event.character);
  }
}

}  // namespace zota
