// The per-conference tables the statistics fill: messages read and readers.
#ifndef ZOTA_STATS_CONFERENCE_TABLES_H_
#define ZOTA_STATS_CONFERENCE_TABLES_H_

#include <array>

namespace zota {

struct ConferenceTables {
  // Messages read per conference 0 to 1000, summed in single precision.
  std::array<float, 1001> ConfMsgRead{};
  // Users who read at least one message, per conference 0 to 2000.
  std::array<float, 2001> ConfUsers{};
};

}  // namespace zota

#endif  // ZOTA_STATS_CONFERENCE_TABLES_H_
