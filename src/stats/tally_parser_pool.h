// Threads that take tally files apart while the caller reads the next ones, handing the
// readings back in the order the files were given, so that the caller adds them up in that
// order (single-precision sums depend on it).
#ifndef ZOTA_STATS_TALLY_PARSER_POOL_H_
#define ZOTA_STATS_TALLY_PARSER_POOL_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.h"
#include "stats/tally_totals.h"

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

class TallyParserPool {
 public:
  // `threads` workers (0: each file is taken apart in Submit) and room for `window` files given
  // and not yet taken back.
  TallyParserPool(int threads, std::size_t window);
  ~TallyParserPool();
  TallyParserPool(const TallyParserPool&) = delete;
  TallyParserPool& operator=(const TallyParserPool&) = delete;

  // True when no further file can be given before the oldest is taken back.
  bool Full() const { return given_ - taken_ == slots_.size(); }
  bool Empty() const { return given_ == taken_; }

  // Gives the next file's content. Only when not Full.
  void Submit(std::string content);
  // The oldest file given and not taken back, once taken apart; valid until Release.
  const ParsedTally& Oldest();
  // Done with Oldest: its room takes another file.
  void Release();

 private:
  struct Slot {
    std::string content;
    ParsedTally parsed;
    bool done = false;
  };

  void Work();

  std::vector<Slot> slots_;
  std::size_t given_ = 0;
  std::size_t taken_ = 0;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::size_t next_to_parse_ = 0;  // the first file given that no worker has taken yet
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The workers a collection uses on this machine: none on one processor, else up to eight.
int CollectionThreads();

}  // namespace zota

#endif  // ZOTA_STATS_TALLY_PARSER_POOL_H_
