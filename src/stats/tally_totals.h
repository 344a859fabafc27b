// How the statistics read tally files: the lines of a file read whole, and the messages read of
// each line.
#ifndef ZOTA_STATS_TALLY_TOTALS_H_
#define ZOTA_STATS_TALLY_TOTALS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/tally_line.h"

namespace zota {

// The lines of a text file's content, one at a time, as line reads return them: up to each CR
// (a LF right after it is skipped), NUL bytes dropped, nothing after a Ctrl-Z.
class LineScanner {
 public:
  explicit LineScanner(std::string_view content);
  // The next line, valid until the next call; false at the end of the file.
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
  bool has_nul_;
  std::string without_nul_;  // reused for the rare line holding NUL bytes
};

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

// The two below are inline so that, in the loops over ten million lines, the optional never
// passes through memory: returned from a call, it cost more than reading the line.

// Messages read of a line that carries pointers; nullopt when no ":" is followed by a ";".
inline std::optional<std::int32_t> MessagesRead(const TallyLineParts& parts) {
  if (!parts.complete()) return std::nullopt;
  return MessagesReadOfCompleteLine(parts);
}
// As MessagesRead, with the conference number.
inline std::optional<TallyReading> ReadTallyLine(const TallyLineParts& parts) {
  if (!parts.complete()) return std::nullopt;
  TallyReading reading;
  reading.conference = ConferenceOfCompleteLine(parts);
  reading.messages_read = MessagesReadOfCompleteLine(parts);
  return reading;
}

// A user's total with one more line's messages read added. Failure 6 (kOverflow) when it leaves
// 32 bits.
std::int32_t AddToTotal(std::int32_t total, std::int32_t messages_read);

// A user's total: the messages read of all lines of a tally file's content. Failure 6 (kOverflow)
// when the sum leaves 32 bits.
std::int32_t TallyFileTotal(std::string_view content);

}  // namespace zota

#endif  // ZOTA_STATS_TALLY_TOTALS_H_
