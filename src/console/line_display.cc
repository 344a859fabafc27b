#include "console/line_display.h"

#include <algorithm>

#include "console/cp437.h"

namespace zota {

void LineDisplay::LeavingRow(const Screen& screen, int row) {
  if (row != open_row_) return;
  const std::string text = screen.TrimmedRow(row);
  if (text.starts_with(written_)) {
    Write(std::string_view(text).substr(written_.size()));
  } else if (!(written_.starts_with(text) &&
               written_.find_first_not_of(' ', text.size()) == std::string::npos)) {
    // Changed in place after part of it went out: give the whole row again.
    EndLine();
    Write(text);
  }
  EndLine();
  open_row_ = 0;
  written_.clear();
  Send();
}

void LineDisplay::Flush(const Screen& screen) {
  if (open_row_ == 0) return;
  std::string text = screen.RowText(open_row_);
  std::size_t length = text.find_last_not_of(' ') + 1;
  // A prompt's trailing blank is part of it while the cursor stands after it.
  if (screen.row() == open_row_) {
    length = std::max(length, static_cast<std::size_t>(screen.column() - 1));
  }
  text.resize(length);
  if (!text.starts_with(written_)) return;  // changed in place: it goes out when left
  Write(std::string_view(text).substr(written_.size()));
  written_ = std::move(text);
  Send();
}

void LineDisplay::Close(const Screen& screen) {
  if (open_row_ != 0) LeavingRow(screen, open_row_);
}

void LineDisplay::Write(std::string_view text) {
  if (width_ <= 0) {
    WriteGlyphs(text);
    return;
  }
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++blanks_;
      ++at;
      continue;
    }
    std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end;
    const std::size_t room = RoomLeft();
    if (blanks_ + word.size() > room) {
      // The word begins the next line, or this one when it is still empty; the blanks before
      // it are dropped.
      if (out_column_ > 1) EndLine();
    } else {
      WriteGlyphs(std::string(blanks_, ' '));
      out_column_ += static_cast<int>(blanks_);
    }
    blanks_ = 0;
    // A word longer than a line is cut where the line ends.
    while (word.size() > RoomLeft()) {
      const std::size_t fits = RoomLeft();
      WriteGlyphs(word.substr(0, fits));
      word.remove_prefix(fits);
      EndLine();
    }
    WriteGlyphs(word);
    out_column_ += static_cast<int>(word.size());
  }
}

std::size_t LineDisplay::RoomLeft() const {
  return static_cast<std::size_t>(width_) + 1 - static_cast<std::size_t>(out_column_);
}

void LineDisplay::EndLine() {
  pending_ += '\n';
  out_column_ = 1;
  blanks_ = 0;
}

void LineDisplay::WriteGlyphs(std::string_view text) {
  if (text.empty()) return;
  for (char c : text) AppendGlyph(pending_, static_cast<unsigned char>(c));
}

void LineDisplay::Send() {
  if (pending_.empty()) return;
  out_.Write(pending_);
  pending_.clear();
}

}  // namespace zota
