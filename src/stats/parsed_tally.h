// A tally file taken apart for the statistics: its readings, its lines and its sum, made on a
// worker while the run's thread reads the next files (store/listed_tallies.h), and added up on
// the run's thread in the order of the listing (single-precision sums depend on it).
#ifndef ZOTA_STATS_PARSED_TALLY_H_
#define ZOTA_STATS_PARSED_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "stats/tally_totals.h"

namespace zota {

struct ParsedTally {
  // The readings of its lines that carry pointers, in order, up to a failure.
  std::vector<TallyReading> readings;
  // Every line read, with pointers or without.
  std::size_t lines = 0;
  // The sum of the readings' messages read, and whether a partial sum ever left 32 bits.
  std::int64_t total = 0;
  bool total_overflows = false;
  // The failure met on the line after the last reading, if any: raised once the readings
  // before it are added.
  std::optional<Failure> failure;
};

// Takes a tally file's content apart into `parsed`, whose room for readings is kept.
void ParseTally(std::string_view content, ParsedTally& parsed);

}  // namespace zota

#endif  // ZOTA_STATS_PARSED_TALLY_H_
