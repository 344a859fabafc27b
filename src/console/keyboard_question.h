// The keyboard question: a prompt, a line typed with echo, read by the item rules; a line that
// does not fit brings "Redo from start" and the question again.
#ifndef ZOTA_CONSOLE_KEYBOARD_QUESTION_H_
#define ZOTA_CONSOLE_KEYBOARD_QUESTION_H_

#include <string>
#include <string_view>

#include "console/screen.h"
#include "platform/keyboard.h"
#include "textio/text_reader.h"

namespace zota {

enum class QuestionMark { kWithout, kWith };

// Reads one line from the keyboard, echoing what is typed at the cursor (Backspace takes back a
// character), until Enter or the end of input; then ends the line on the screen.
std::string ReadLineWithEcho(Screen& screen, Keyboard& keyboard);

// Prints the prompt (and "? " with the question mark), reads a line and returns its one item of
// `kind`. Asks again after "Redo from start" while the line does not fit.
Item AskQuestion(Screen& screen, Keyboard& keyboard, std::string_view prompt, QuestionMark mark,
                 ItemKind kind);

// Waits for a key (any key, or the end of input), showing the screen first; at once when the
// keyboard does not wait.
void WaitForKey(Screen& screen, Keyboard& keyboard);

}  // namespace zota

#endif  // ZOTA_CONSOLE_KEYBOARD_QUESTION_H_
