/*
 * Turns one file's text into readings and a sum, storing a Failure rather than letting it escape.
 */
#include "stats/parsed_tally.h"

#include <limits>

namespace zota {

void ParseTally(std::string_view content, ParsedTally& parsed) {
  parsed.readings.clear();
  parsed.lines = 0;
  parsed.total = 0;
  parsed.total_overflows = false;
  parsed.failure.reset();
  try {
    ForEachTallyReading(content, parsed.lines, [&](const TallyReading& reading) {
      parsed.readings.push_back(reading);
      parsed.total += reading.messages_read;
      // Tested after each addition, so 2147483647, 1, -1 sets the flag though the sum ends in
      // range.
      if (parsed.total < std::numeric_limits<std::int32_t>::min() ||
          parsed.total > std::numeric_limits<std::int32_t>::max()) {
        parsed.total_overflows = true;
      }
    });
  } catch (const Failure& failure) {
    parsed.failure = failure;
  }
}

}  // namespace zota
