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

// Messages read of a line that carries pointers (current minus start); nullopt when no ":" is
// followed by a ";". Failure 6 when a pointer or the difference leaves 32 bits.
std::optional<std::int32_t> MessagesRead(const TallyLineParts& parts);
// As MessagesRead, with the conference number (Failure 6 when it leaves 16 bits).
std::optional<TallyReading> ReadTallyLine(const TallyLineParts& parts);

// A user's total: the messages read of all lines of a tally file's content. Failure 6 when the
// sum leaves 32 bits.
std::int32_t TallyFileTotal(std::string_view content);

}  // namespace zota

#endif  // ZOTA_STATS_TALLY_TOTALS_H_
