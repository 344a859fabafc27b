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
