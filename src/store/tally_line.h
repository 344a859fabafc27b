// Tally lines: "conference:start;current" with the pointers in the printed-number form. The
// one reading rule and the three ways a line is written.
#ifndef ZOTA_STORE_TALLY_LINE_H_
#define ZOTA_STORE_TALLY_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zota {

// A line taken apart at its first ":" and the first ";" after it.
struct TallyLineParts {
  std::string_view line;
  std::size_t colon = std::string_view::npos;      // first ":"
  std::size_t semicolon = std::string_view::npos;  // first ";" after the colon

  // True when a ":" is followed by a ";": only then does the line carry pointers.
  bool complete() const { return semicolon != std::string_view::npos; }
  // The text up to and including the first ":" (the whole line when it has none).
  std::string_view Head() const;
  // The number before the first ":" (the whole line when it has none); 0 for an empty line.
  double Conference() const;
  // The number after the ":" (the ";" ends it), and the number after the ";".
  double Start() const;
  double Current() const;
};

TallyLineParts SplitTallyLine(std::string_view line);

// The fields of a line of the form nearly every tally line has: "c:s;p" with each field a plain
// whole number (blanks, an optional "-", one to nine digits, blanks). `head` is the length of
// the text up to and including the ":".
struct PlainTallyLine {
  std::int32_t conference = 0;
  std::int32_t start = 0;
  std::int32_t current = 0;
  std::size_t head = 0;
};

// Takes apart such a line at `p`, ended by a CR (and a LF right after it) or by `end`. On
// success its numbers are the ones the general reading gives (SplitTallyLine, then Conference,
// Start and Current), and `p` stands at the next line, `length` holding the line's length
// without its line end. False for any other line, which is then to be read by the general rule.
inline bool ReadPlainTallyLine(const char*& p, const char* end, PlainTallyLine& line,
                               std::size_t& length) {
  const char* at = p;
  auto field = [&](std::int32_t& value) {
    while (at < end && *at == ' ') ++at;
    const bool negative = at < end && *at == '-';
    if (negative) ++at;
    const char* first = at;
    std::int32_t number = 0;
    while (at < end && static_cast<unsigned char>(*at - '0') < 10) {
      if (at - first == 9) return false;
      number = number * 10 + (*at - '0');
      ++at;
    }
    if (at == first) return false;
    while (at < end && *at == ' ') ++at;
    value = negative ? -number : number;
    return true;
  };
  if (!field(line.conference) || at == end || *at != ':') return false;
  ++at;
  line.head = static_cast<std::size_t>(at - p);
  if (!field(line.start) || at == end || *at != ';') return false;
  ++at;
  if (!field(line.current)) return false;
  length = static_cast<std::size_t>(at - p);
  if (at != end) {
    if (*at != '\r') return false;
    ++at;
    if (at != end && *at == '\n') ++at;
  }
  p = at;
  return true;
}

// A new line: "c:" P ";" P, then CR LF ("3: 150 ; 150 \r\n").
void AppendNewTallyLine(std::string& out, std::int32_t conference, std::int32_t start,
                        std::int32_t current);
// The current pointer replaced: the text before the line's first ";" byte for byte, ";", the
// pointer, CR LF. Only for a line that holds a ";".
void AppendWithCurrentPointer(std::string& out, std::string_view line, std::int32_t current);
// Written again from values: the head unchanged, start, ";", current, CR LF.
void AppendFromValues(std::string& out, std::string_view head, std::int32_t start,
                      std::int32_t current);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_LINE_H_
