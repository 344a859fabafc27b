// How the statistics read tally files: the lines of a file read whole, and the messages read of
// each line.
#ifndef ZOTA_STATS_TALLY_TOTALS_H_
#define ZOTA_STATS_TALLY_TOTALS_H_

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "store/tally_line.h"
#include "textio/line_scanner.h"

namespace zota {

// A tally line read for the statistics: its conference number and its messages read.
struct TallyReading {
  std::int16_t conference = 0;
  std::int32_t messages_read = 0;
};

// Messages read of a line whose ":" is followed by a ";" (current minus start). Failure 6
// (kOverflow) when a pointer or the difference leaves 32 bits.
std::int32_t MessagesReadOfCompleteLine(const TallyLineParts& parts);
// The conference number of such a line. Failure 6 (kOverflow) when it leaves 16 bits.
std::int16_t ConferenceOfCompleteLine(const TallyLineParts& parts);

// The conference and messages read of a line that carries pointers; nullopt when no ":" is
// followed by a ";". Inline so that, in the loops over ten million lines, the optional never
// passes through memory: returned from a call, it cost more than reading the line.
inline std::optional<TallyReading> ReadTallyLine(const TallyLineParts& parts) {
  if (!parts.complete()) return std::nullopt;
  TallyReading reading;
  reading.conference = ConferenceOfCompleteLine(parts);
  reading.messages_read = MessagesReadOfCompleteLine(parts);
  return reading;
}

// Takes apart a line of the form nearly every tally line has, at `p`: "c:s;p" with each field
// a plain whole number (blanks, an optional "-", one to nine digits, blanks) and the conference
// within 16 bits, ended by a CR (and a LF right after it) or by `end`. On success the reading is
// the one ReadTallyLine gives for the line, and `p` stands at the next line. False for any other
// line, which is then to be read by the general rule.
inline bool ReadPlainTallyLine(const char*& p, const char* end, TallyReading& reading) {
  const char* at = p;
  PlainTallyLine line;
  std::size_t length = 0;
  if (!ReadPlainTallyLine(at, end, line, length)) return false;
  if (line.conference < std::numeric_limits<std::int16_t>::min() ||
      line.conference > std::numeric_limits<std::int16_t>::max()) {
    return false;
  }
  reading.conference = static_cast<std::int16_t>(line.conference);
  // Two pointers of at most nine digits: the difference fits in 32 bits.
  reading.messages_read = line.current - line.start;
  p = at;
  return true;
}

// Calls visit(reading) for every line of a tally file's content that carries pointers, in
// order, as ReadTallyLine reads it (Failure 6 (kOverflow) as there). `lines` counts every line
// read, with pointers or without.
template <typename Visit>
void ForEachTallyReading(std::string_view content, std::size_t& lines, Visit&& visit) {
  LineScanner scanner(content);
  std::string_view line;
  while (!scanner.AtEnd()) {
    ++lines;
    const std::string_view rest = scanner.rest();
    const char* at = rest.data();
    TallyReading reading;
    if (ReadPlainTallyLine(at, rest.data() + rest.size(), reading)) {
      scanner.Advance(static_cast<std::size_t>(at - rest.data()));
      visit(reading);
      continue;
    }
    scanner.Next(line);
    if (std::optional<TallyReading> general = ReadTallyLine(SplitTallyLine(line))) visit(*general);
  }
}

// A user's total with one more line's messages read added. Failure 6 (kOverflow) when it leaves
// 32 bits.
std::int32_t AddToTotal(std::int32_t total, std::int32_t messages_read);

// A user's total: the messages read of all lines of a tally file's content. Failure 6 (kOverflow)
// when the sum leaves 32 bits.
std::int32_t TallyFileTotal(std::string_view content);

}  // namespace zota

#endif  // ZOTA_STATS_TALLY_TOTALS_H_
