#include "console/keyboard_question.h"

#include <optional>

#include "platform/failure.h"

namespace zota {

namespace {

// A typed line is at most this long; further keys are refused with a beep.
constexpr std::size_t kMaxLineLength = 255;
constexpr char kTab = '\t';

struct TypedLine {
  std::string text;
  bool end_of_input = false;
};

// Takes the last echoed character off the screen, also when the echo had wrapped to a new row.
void EraseLastEcho(Screen& screen) {
  int row = screen.row();
  int column = screen.column() - 1;
  if (column < 1) {
    if (row <= screen.window_top()) return;
    --row;
    column = Screen::kColumns;
  }
  screen.Locate(row, column);
  screen.Print(" ");
  screen.Locate(row, column);
}

TypedLine ReadTypedLine(Screen& screen, Keyboard& keyboard) {
  TypedLine line;
  while (true) {
    screen.Flush();
    std::optional<char> key = keyboard.ReadKey();
    if (!key) {
      line.end_of_input = true;
      break;
    }
    const char c = *key;
    if (c == '\r' || c == '\n') break;
    if (c == 8 || c == 127) {
      if (!line.text.empty()) {
        line.text.pop_back();
        EraseLastEcho(screen);
      }
    } else if (static_cast<unsigned char>(c) >= 32 || c == kTab) {
      if (line.text.size() >= kMaxLineLength) {
        screen.Beep();
        continue;
      }
      // A tab is part of the answer, as the item rules see it: "y" and a tab is no "y". It shows
      // as a blank.
      line.text += c;
      screen.Print(c == kTab ? std::string_view(" ") : std::string_view(&c, 1));
    }
  }
  screen.NewLine();
  return line;
}

// A number too large for its kind is a line that does not fit: the operator gets
// "Redo from start" and another try, as for letters, rather than the end of the run.
std::optional<Item> ReadAnswer(std::string_view text, ItemKind kind) {
  try {
    return ReadAnswerItem(text, kind);
  } catch (const Failure& failure) {
    if (failure.code() != kOverflow) throw;
    return std::nullopt;
  }
}

}  // namespace

std::string ReadLineWithEcho(Screen& screen, Keyboard& keyboard) {
  return ReadTypedLine(screen, keyboard).text;
}

Item AskQuestion(Screen& screen, Keyboard& keyboard, std::string_view prompt, QuestionMark mark,
                 ItemKind kind) {
  while (true) {
    screen.Print(prompt);
    if (mark == QuestionMark::kWith) screen.Print("? ");
    TypedLine line = ReadTypedLine(screen, keyboard);
    if (std::optional<Item> item = ReadAnswer(line.text, kind)) return *item;
    // Without more input the question could never be answered: take an empty answer.
    if (line.end_of_input) return ReadAnswerItem("", kind).value_or(Item{});
    screen.Print("Redo from start");
    screen.NewLine();
  }
}

void WaitForKey(Screen& screen, Keyboard& keyboard) {
  if (!keyboard.Waits()) return;
  screen.Flush();
  keyboard.ReadKey();
}

}  // namespace zota
