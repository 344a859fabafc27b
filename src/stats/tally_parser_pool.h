// Threads that take tally files apart while the caller reads the next ones, handing the
// readings back in the order the files were given, so that the caller adds them up in that
// order (single-precision sums depend on it).
#ifndef ZOTA_STATS_TALLY_PARSER_POOL_H_
#define ZOTA_STATS_TALLY_PARSER_POOL_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// The caller reads each file straight into the room the pool gives it (NextBuffer), which is
// kept from file to file, so reading allocates nothing once the rooms have grown. Workers take
// files as they are given without a lock; they sleep only when they have found nothing to do
// for a while, and the caller wakes them only then, so that a steady run makes next to no
// system calls for the hand-over. A caller waiting for the oldest file takes apart the next
// file no worker has taken meanwhile.
class TallyParserPool {
 public:
  // `threads` workers (0: every file is taken apart by the caller) and room for `window` files
  // given and not yet taken back.
  TallyParserPool(int threads, std::size_t window);
  ~TallyParserPool();
  TallyParserPool(const TallyParserPool&) = delete;
  TallyParserPool& operator=(const TallyParserPool&) = delete;

  // True when no further file can be given before the oldest is taken back.
  bool Full() const { return given_.load(std::memory_order_relaxed) - taken_ == slot_count_; }
  bool Empty() const { return given_.load(std::memory_order_relaxed) == taken_; }

  // The room for the next file's content, to read it into. Only when not Full.
  std::string& NextBuffer();
  // Gives the next file: the first `length` bytes of NextBuffer.
  void Submit(std::size_t length);
  // The oldest file given and not taken back, once taken apart; valid until Release.
  const ParsedTally& Oldest();
  // Done with Oldest: its room takes another file.
  void Release();

 private:
  struct Slot {
    std::string buffer;
    std::size_t length = 0;
    ParsedTally parsed;
    std::atomic<bool> done{false};
  };

  // Takes apart the next file given that nobody has taken yet; false when there is none.
  bool ParseNext();
  void Work();

  const std::size_t slot_count_;
  std::unique_ptr<Slot[]> slots_;
  std::atomic<std::size_t> given_{0};
  std::size_t taken_ = 0;
  std::atomic<std::size_t> next_to_parse_{0};  // the first file given that nobody has taken
  std::atomic<bool> stopping_{false};
  // Sleeping and waking: the workers asleep on work_signal_, the caller on done_signal_.
  std::atomic<int> sleeping_workers_{0};
  std::atomic<std::uint32_t> work_signal_{0};
  std::atomic<bool> caller_waiting_{false};
  std::atomic<std::uint32_t> done_signal_{0};
  std::vector<std::thread> threads_;
};

// The workers a collection uses on this machine: none on one processor, else up to eight.
int CollectionThreads();

}  // namespace zota

#endif  // ZOTA_STATS_TALLY_PARSER_POOL_H_
