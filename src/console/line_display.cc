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
    out_.Write("\n");
    Write(text);
  }
  out_.Write("\n");
  open_row_ = 0;
  written_.clear();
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
}

void LineDisplay::Close(const Screen& screen) {
  if (open_row_ != 0) LeavingRow(screen, open_row_);
}

void LineDisplay::Write(std::string_view text) {
  if (text.empty()) return;
  std::string bytes;
  bytes.reserve(text.size());
  for (char c : text) AppendGlyph(bytes, static_cast<unsigned char>(c));
  out_.Write(bytes);
}

}  // namespace zota
