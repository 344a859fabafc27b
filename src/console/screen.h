// The 80 by 25 text screen: a model of cells, cursor, colour and text window that every
// operation prints into. The model is the truth; a display mirrors it to the real terminal.
#ifndef ZOTA_CONSOLE_SCREEN_H_
#define ZOTA_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/colors.h"

namespace zota {

class Screen;

// Shows the model somewhere. The screen calls it as it changes; a display may coalesce.
class ScreenDisplay {
 public:
  virtual ~ScreenDisplay() = default;
  // Something on the screen changed (cells, cursor or window).
  virtual void Changed(const Screen& screen) = 0;
  // Text was printed on `row`, or a line ended there: the row belongs to the printed text, even
  // when it is empty. Implies Changed.
  virtual void Printed(const Screen& screen, int row) {
    (void)row;
    Changed(screen);
  }
  // The cursor is about to leave `row` (line end, scroll, cursor move, clear): its text is final
  // for now. Called before the model scrolls or clears.
  virtual void LeavingRow(const Screen& screen, int row) = 0;
  virtual void Beep() = 0;
  // Show everything now: before a wait for the operator and at the end of the run.
  virtual void Flush(const Screen& screen) = 0;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  struct Cell {
    char ch = ' ';
    std::uint8_t foreground = kConsoleText;  // 0-15, 16-31 blinking, or kStartColours
    std::uint8_t background = 0;             // 0-7, or kStartColours
  };

  Screen();

  // Where the model is shown; nullptr for none (tests read the model itself).
  void SetDisplay(ScreenDisplay* display) { display_ = display; }

  // Confines printing and scrolling to rows top..bottom and puts the cursor on (top, 1).
  void SetWindow(int top, int bottom);
  // Makes the whole screen the text window again (rows 1 to 25), cursor on (1, 1).
  void ResetWindow();
  // Blanks the text window in the current colour; the cursor goes to its first row, column 1.
  void ClearWindow();
  // Moves the cursor (row 1-25, column 1-80).
  void Locate(int row, int column);
  void SetColor(int foreground, int background);
  // Makes both colours kStartColours, until the next SetColor.
  void SetStartColours();

  // Prints one item at the cursor, in the current colour, by the line rule: an item that does
  // not fit in what is left of the row begins on the next row, unless the cursor is at column
  // 1; an item longer than a row runs on. After column 80 the cursor goes to column 1 of the
  // next row; a row past the window's last scrolls the window up by one. Every item on the
  // screen is printed here, also through a print statement.
  void Print(std::string_view text);
  // As Print followed by Locate(row(), column() - text.size()): a spinner's state, which the
  // statistics show four times per tally line, at the cost of one display call.
  void PrintInPlace(std::string_view text);
  // Cursor to column 1 of the next row, scrolling the window on its last row.
  void NewLine();
  void Beep();
  // Asks the display to show everything now.
  void Flush();

  int row() const { return row_; }
  int column() const { return column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }
  int beeps() const { return beeps_; }

  const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The 80 characters of a row.
  std::string RowText(int row) const;
  // The row with trailing blanks removed.
  std::string TrimmedRow(int row) const;

 private:
  // Column 1 of the next row, scrolling the window on its last row.
  void AdvanceRow();
  void ScrollWindow();
  void Changed();
  void Printed(int row);
  void Leaving(int row);

  std::array<std::array<Cell, kColumns>, kRows> cells_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = kConsoleText;
  int background_ = 0;
  int top_ = 1;
  int bottom_ = kRows;
  int beeps_ = 0;
  ScreenDisplay* display_ = nullptr;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_SCREEN_H_
