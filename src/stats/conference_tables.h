// The per-conference tables the statistics fill: messages read and readers.
#ifndef ZOTA_STATS_CONFERENCE_TABLES_H_
#define ZOTA_STATS_CONFERENCE_TABLES_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zota {

// One tally file's total of messages read, as the collection added it up.
struct TallyFileSum {
  std::string name;  // as listed
  std::int64_t total = 0;
  bool overflows = false;  // a partial sum left 32 bits
};

struct ConferenceTables {
  // Messages read per conference 0 to 1000, summed in single precision.
  std::array<float, 1001> ConfMsgRead{};
  // Users who read at least one message, per conference 0 to 2000.
  std::array<float, 2001> ConfUsers{};
  // The total of every tally file the collection read, in the order of the listing, for the
  // reports that follow: they need not read the store again. Unset where the collection gave
  // set-aside tallies their names back, which brings files in that it did not read.
  std::optional<std::vector<TallyFileSum>> file_sums;
};

}  // namespace zota

#endif  // ZOTA_STATS_CONFERENCE_TABLES_H_
