// The keyboard of a run: standard input's keys.
#ifndef ZOTA_PLATFORM_CONSOLE_KEYBOARD_H_
#define ZOTA_PLATFORM_CONSOLE_KEYBOARD_H_

#include <memory>

#include "platform/keyboard.h"

namespace zota {

// `console` (standard input is a console, put into raw keys by EnterConsoleModes): its keys, an
// arrow or function key coming back as one key, ESC, and pauses ended early by a key. Otherwise
// the bytes of standard input as a StreamKeyboard reads them.
std::unique_ptr<Keyboard> OpenStandardInputKeyboard(bool console);

}  // namespace zota

#endif  // ZOTA_PLATFORM_CONSOLE_KEYBOARD_H_
