// Print statements: lists of items written to a file or to the screen, with the line rules
// shared by both.
#ifndef ZOTA_TEXTIO_PRINT_STATEMENT_H_
#define ZOTA_TEXTIO_PRINT_STATEMENT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace zota {

// Moves the print position to a column (from 1), ending the line first when already past it.
struct TabTo {
  int column;
};
// Writes that many blanks (none below 1).
struct Blanks {
  int count;
};

// A text, a number of one of the kinds (its printed-number form), or a TabTo / Blanks item.
using PrintItem = std::variant<std::string_view, std::int32_t, float, double, TabTo, Blanks>;

// Where a print statement goes.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  // The print position, from 1.
  virtual int Column() const = 0;
  // The line width (80 on the screen), or 0 for no limit (a file).
  virtual int Width() const = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void EndLine() = 0;
};

enum class LineEnd { kEnd, kJoined };

// Writes the items in order with nothing between them, then a line end unless joined on. On a
// target with a width, an item that does not fit in what is left of the line begins on the next
// line unless the position is at column 1, and a TabTo column beyond the width counts modulo it.
void PrintStatement(PrintTarget& target, std::initializer_list<PrintItem> items,
                    LineEnd end = LineEnd::kEnd);

}  // namespace zota

#endif  // ZOTA_TEXTIO_PRINT_STATEMENT_H_
