/*
 * Printed text lands in a grid of cells at the cursor, and a display, if one is set, is told of
 * each step. A row's cells are written first, then reported as printed, then as being left while
 * its text can still be read; only after that does the cursor move on or the window scroll.
 * Wrapping and line ends share AdvanceRow for this. Colours and window are state that later
 * prints, clears and scrolls pick up.
 */
#include "console/screen.h"

#include <algorithm>

namespace zota {

Screen::Screen() = default;

void Screen::SetWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  // Clamped against the new top, so a window has at least one row: 30 to 4 becomes 25 to 25.
  bottom = std::clamp(bottom, top, kRows);
  if (row_ != top) Leaving(row_);
  top_ = top;
  bottom_ = bottom;
  row_ = top;
  column_ = 1;
  Changed();
}

void Screen::ResetWindow() { SetWindow(1, kRows); }

void Screen::ClearWindow() {
  // The cursor row is cleared or left: either way its text is final.
  Leaving(row_);
  Cell blank;
  blank.foreground = static_cast<std::uint8_t>(foreground_);
  blank.background = static_cast<std::uint8_t>(background_);
  for (int r = top_; r <= bottom_; ++r) cells_[r - 1].fill(blank);
  row_ = top_;
  column_ = 1;
  Changed();
}

void Screen::Locate(int row, int column) {
  row = std::clamp(row, 1, kRows);
  if (row != row_) Leaving(row_);
  row_ = row;
  column_ = std::clamp(column, 1, kColumns);
  Changed();
}

void Screen::SetColor(int foreground, int background) {
  // The mask turns kStartColours (32) into 0, so that value can only be set through
  // SetStartColours.
  foreground_ = foreground & 31;
  background_ = background & 7;
}

void Screen::SetStartColours() {
  foreground_ = kStartColours;
  background_ = kStartColours;
}

void Screen::Print(std::string_view text) {
  if (text.empty()) return;
  // The screen's line rule, for every item printed: one that does not fit in what is left of
  // the row begins on the next row, unless the row is still empty; a longer one runs on.
  if (column_ > 1 && static_cast<int>(text.size()) > kColumns - column_ + 1) NewLine();
  const auto fg = static_cast<std::uint8_t>(foreground_);
  const auto bg = static_cast<std::uint8_t>(background_);
  for (char ch : text) {
    Cell& cell = cells_[row_ - 1][column_ - 1];
    cell.ch = ch;
    cell.foreground = fg;
    cell.background = bg;
    if (++column_ > kColumns) {
      Printed(row_);
      AdvanceRow();
      if (display_ != nullptr) display_->Changed(*this);
    }
  }
  // Text ending exactly in column 80 was reported in the loop; the cursor is now on a row it never
  // touched.
  if (column_ > 1) Printed(row_);
}

void Screen::PrintInPlace(std::string_view text) {
  if (text.empty()) return;
  if (column_ - 1 + static_cast<int>(text.size()) >= kColumns) {
    // Text that reaches the row's end moves the cursor on to the next row first.
    Print(text);
    // Three characters at column 78 fill the row and leave the cursor at column 1 below; 1 - 3 is
    // clamped back to 1.
    Locate(row_, column_ - static_cast<int>(text.size()));
    return;
  }
  const Cell painted{'\0', static_cast<std::uint8_t>(foreground_),
                     static_cast<std::uint8_t>(background_)};
  Cell* cell = &cells_[row_ - 1][column_ - 1];
  for (char ch : text) {
    *cell = painted;
    cell->ch = ch;
    ++cell;
  }
  Printed(row_);
}

void Screen::NewLine() {
  Printed(row_);
  AdvanceRow();
  Changed();
}

void Screen::Beep() {
  ++beeps_;
  if (display_ != nullptr) display_->Beep();
}

void Screen::Flush() {
  if (display_ != nullptr) display_->Flush(*this);
}

std::string Screen::RowText(int row) const {
  std::string text(kColumns, ' ');
  const auto& cells = cells_[row - 1];
  for (int c = 0; c < kColumns; ++c) text[c] = cells[c].ch;
  return text;
}

std::string Screen::TrimmedRow(int row) const {
  std::string text = RowText(row);
  // On a blank row the search gives npos, which plus 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void Screen::AdvanceRow() {
  Leaving(row_);
  column_ = 1;
  // Locate may have put the cursor outside the window: there it steps down without scrolling, and
  // stays on row 25.
  if (row_ == bottom_) {
    ScrollWindow();
  } else if (row_ < kRows) {
    ++row_;
  }
}

void Screen::ScrollWindow() {
  // Rows are numbered from 1 and cells from 0: for window 3 to 21, indices 3-20 move to 2-19 and
  // 20 is blanked. A one-row window copies nothing.
  std::copy(cells_.begin() + top_, cells_.begin() + bottom_, cells_.begin() + top_ - 1);
  Cell blank;
  blank.foreground = static_cast<std::uint8_t>(foreground_);
  blank.background = static_cast<std::uint8_t>(background_);
  cells_[bottom_ - 1].fill(blank);
}

void Screen::Changed() {
  if (display_ != nullptr) display_->Changed(*this);
}

void Screen::Printed(int row) {
  if (display_ != nullptr) display_->Printed(*this, row);
}

void Screen::Leaving(int row) {
  if (display_ != nullptr) display_->LeavingRow(*this, row);
}

}  // namespace zota
