#include "console/terminal_display.h"

#include "console/cp437.h"

namespace zota {

namespace {

// Looking at the clock costs more than a cell update, so a burst of changes only looks at it
// every so many changes; the first change after a quiet spell always looks.
constexpr unsigned kChangesPerClockLook = 64;

// Colour numbers are in CGA order (blue 1, green 2, red 4); ANSI has red 1, green 2, blue 4.
int AnsiColour(int cga) { return ((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2); }

void AppendNumber(std::string& bytes, int n) { bytes += std::to_string(n); }

void AppendMoveTo(std::string& bytes, int row, int column) {
  bytes += "\x1b[";
  AppendNumber(bytes, row);
  bytes += ';';
  AppendNumber(bytes, column);
  bytes += 'H';
}

bool SameCell(const Screen::Cell& a, const Screen::Cell& b) {
  return a.ch == b.ch && a.foreground == b.foreground && a.background == b.background;
}

}  // namespace

void TerminalDisplay::Changed(const Screen& screen) {
  screen_ = &screen;
  if (!pending_) {
    pending_ = true;
    changes_ = 0;
  } else if (++changes_ % kChangesPerClockLook != 0) {
    return;
  }
  if (Clock::now() - last_sent_ >= interval_) Update(screen);
}

void TerminalDisplay::Close(const Screen& screen) {
  Update(screen);
  out_.Write(sent_colours_ ? kRestoreSequence : kShowCursorSequence);
}

void TerminalDisplay::Update(const Screen& screen) {
  screen_ = &screen;
  if (!shown_filled_) {
    for (auto& row : shown_) row.fill(kUnknownCell);
    shown_filled_ = true;
  }
  std::string bytes;
  for (int row = 1; row <= Screen::kRows; ++row) SendRow(screen, row, bytes);
  const bool moved = screen.row() != shown_row_ || screen.column() != shown_column_;
  if (!bytes.empty()) {
    // Hidden while cells are drawn, so the cursor does not flicker across the screen.
    bytes.insert(0, "\x1b[?25l");
    AppendMoveTo(bytes, screen.row(), screen.column());
    bytes += "\x1b[?25h";
  } else if (moved) {
    AppendMoveTo(bytes, screen.row(), screen.column());
  }
  if (!bytes.empty()) out_.Write(bytes);
  shown_row_ = screen.row();
  shown_column_ = screen.column();
  pending_ = false;
  last_sent_ = Clock::now();
}

void TerminalDisplay::SendRow(const Screen& screen, int row, std::string& bytes) {
  auto& shown = shown_[row - 1];
  int first = 1;
  while (first <= Screen::kColumns && SameCell(screen.At(row, first), shown[first - 1])) ++first;
  if (first > Screen::kColumns) return;
  int last = Screen::kColumns;
  while (SameCell(screen.At(row, last), shown[last - 1])) --last;
  AppendMoveTo(bytes, row, first);
  for (int column = first; column <= last; ++column) {
    const Screen::Cell& cell = screen.At(row, column);
    SendColour(cell.foreground, cell.background, bytes);
    AppendGlyph(bytes, static_cast<unsigned char>(cell.ch));
    shown[column - 1] = cell;
  }
}

void TerminalDisplay::SendColour(int foreground, int background, std::string& bytes) {
  if (foreground == sent_foreground_ && background == sent_background_) return;
  if (!sent_colours_) {
    sent_colours_ = true;
    if (colour_sent_) colour_sent_();
  }
  sent_foreground_ = foreground;
  sent_background_ = background;
  if (foreground == kStartColours) {
    // The colours the program found are not known to it: the terminal's own are the nearest.
    bytes += kColourReset;
    return;
  }
  bytes += "\x1b[0;";
  if (foreground >= 16) bytes += "5;";
  const int colour = foreground & 15;
  AppendNumber(bytes, (colour >= 8 ? 90 : 30) + AnsiColour(colour & 7));
  bytes += ';';
  AppendNumber(bytes, 40 + AnsiColour(background & 7));
  bytes += 'm';
}

}  // namespace zota
