// The one rule for the lines of a text file: a Ctrl-Z ends the file, a CR ends a line, a LF
// right after the CR belongs to that line end.
#ifndef ZOTA_TEXTIO_LINE_SCANNER_H_
#define ZOTA_TEXTIO_LINE_SCANNER_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/end_of_file_mark.h"

namespace zota {

// The text of a file's content up to its first Ctrl-Z.
inline std::string_view UpToEndOfFileMark(std::string_view content) {
  const void* mark = std::memchr(content.data(), kEndOfFileMark, content.size());
  if (mark == nullptr) return content;
  return content.substr(0,
                        static_cast<std::size_t>(static_cast<const char*>(mark) - content.data()));
}

// One line of a text already cut at its Ctrl-Z: the bytes before its CR (or the end of the
// text), and where the next line starts.
struct LineSpan {
  std::size_t length = 0;
  std::size_t next = 0;
};

// The line that starts at `at` (< text.size()).
inline LineSpan LineAt(std::string_view text, std::size_t at) {
  const char* begin = text.data() + at;
  const std::size_t left = text.size() - at;
  const void* cr = std::memchr(begin, '\r', left);
  LineSpan span;
  if (cr == nullptr) {
    span.length = left;
    span.next = text.size();
    return span;
  }
  span.length = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
  span.next = at + span.length + 1;
  if (span.next < text.size() && text[span.next] == '\n') ++span.next;
  return span;
}

// The lines of a text file's content, one at a time, by that rule, NUL bytes dropped from them.
class LineScanner {
 public:
  explicit LineScanner(std::string_view content) : rest_(UpToEndOfFileMark(content)) {}

  // The next line, valid until the next call; false at the end of the file.
  bool Next(std::string_view& line);

  bool AtEnd() const { return rest_.empty(); }
  // What is left to read, from the start of the next line: for a reader that takes the
  // commonest lines apart itself and then moves on by Advance.
  std::string_view rest() const { return rest_; }
  void Advance(std::size_t bytes) { rest_.remove_prefix(bytes); }

 private:
  std::string_view rest_;
  std::string without_nul_;  // reused for the rare line holding NUL bytes
};

}  // namespace zota

#endif  // ZOTA_TEXTIO_LINE_SCANNER_H_
