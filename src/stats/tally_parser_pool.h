// Threads that take tally files apart while the caller reads the next ones, handing the
// readings back in the order the files were given, so that the caller adds them up in that
// order (single-precision sums depend on it).
#ifndef ZOTA_STATS_TALLY_PARSER_POOL_H_
#define ZOTA_STATS_TALLY_PARSER_POOL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "stats/tally_totals.h"
#include "store/read_ahead_pool.h"

namespace zota {

// One tally file taken apart.
struct ParsedTally {
  // The readings of its lines that carry pointers, in order, up to a failure.
  std::vector<TallyReading> readings;
  // Every line read, with pointers or without.
  std::size_t lines = 0;
  // The sum of the readings' messages read, and whether a partial sum ever left 32 bits.
  std::int64_t total = 0;
  bool total_overflows = false;
  // The failure met on the line after the last reading, if any.
  std::optional<Failure> failure;
};

// Takes a tally file's content apart (on the calling thread).
void ParseTally(std::string_view content, ParsedTally& parsed);

// The files are read by the caller into the pool's rooms and taken apart on its threads (see
// ReadAheadPool); the readings come back in the order the files were given.
class TallyParserPool {
 public:
  // `threads` workers (0: every file is taken apart by the caller) and room for `window` files
  // given and not yet taken back.
  TallyParserPool(int threads, std::size_t window);

  bool Full() const { return pool_.Full(); }
  bool Empty() const { return pool_.Empty(); }
  // The room for the next file's content, to read it into. Only when not Full.
  std::string& NextBuffer() { return pool_.NextBuffer(); }
  // Gives the next file: the first `length` bytes of NextBuffer.
  void Submit(std::size_t length) { pool_.Submit(length); }
  // The oldest file given and not taken back, once taken apart; valid until Release.
  const ParsedTally& Oldest() { return parsed_[pool_.Oldest()]; }
  // Done with Oldest: its room takes another file.
  void Release() { pool_.Release(); }

 private:
  std::vector<ParsedTally> parsed_;  // by slot; made before the pool's threads start
  ReadAheadPool pool_;
};

}  // namespace zota

#endif  // ZOTA_STATS_TALLY_PARSER_POOL_H_
