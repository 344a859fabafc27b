/*
 * Hands out lines as views of the content, which must outlive the scanner; only a line with NUL
 * bytes is copied.
 */
#include "textio/line_scanner.h"

namespace zota {

bool LineScanner::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const LineSpan span = LineAt(rest_, 0);
  line = rest_.substr(0, span.length);
  rest_.remove_prefix(span.next);
  if (line.find('\0') != std::string_view::npos) {
    without_nul_.clear();
    for (char c : line) {
      if (c != '\0') without_nul_ += c;
    }
    line = without_nul_;
  }
  return true;
}

}  // namespace zota
