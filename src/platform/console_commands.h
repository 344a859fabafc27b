// The escape sequences the terminal display sends, read as the steps of a console that knows no
// escape sequences (the classic console API): move the cursor, set colours, show or hide the
// cursor, clear, and text between.
#ifndef ZOTA_PLATFORM_CONSOLE_COMMANDS_H_
#define ZOTA_PLATFORM_CONSOLE_COMMANDS_H_

#include <string>
#include <string_view>
#include <vector>

namespace zota {

struct ConsoleCommand {
  enum class Kind {
    kText,     // `text`, UTF-8, with its control bytes (CR, LF, BEL) left in
    kMoveTo,   // `row`, `column`, 1-based, in the window
    kColours,  // `foreground`, `background`: CGA numbers (blue 1, green 2, red 4, bright
               // 8), -1 for the console's own colour of that part
    kShowCursor,
    kHideCursor,
    kClearToEndOfLine,  // from the cursor, in the colours in force
    kClearWindow,
  };
  Kind kind = Kind::kText;
  std::string text;
  int row = 0;
  int column = 0;
  int foreground = -1;
  int background = -1;

  bool operator==(const ConsoleCommand&) const = default;
};

// Reads a stream of bytes written piece by piece: a sequence cut between two writes is finished
// by the next. A sequence outside the subset is dropped.
class ConsoleCommandReader {
 public:
  std::vector<ConsoleCommand> Read(std::string_view bytes);

 private:
  void Finish(std::string_view sequence, std::vector<ConsoleCommand>& commands);
  void SetGraphics(std::string_view parameters, std::vector<ConsoleCommand>& commands);

  std::string pending_;  // an escape sequence not yet complete
  int foreground_ = -1;
  int background_ = -1;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_CONSOLE_COMMANDS_H_
