#include "stats/tally_parser_pool.h"

#include <algorithm>
#include <limits>

#include "platform/worker_threads.h"

namespace zota {

namespace {

// How long an idle thread looks for work before it sleeps: about the time a few files take
// to read, so that a worker between two files, and the caller waiting for a file being taken
// apart, seldom sleep.
constexpr int kSpins = 4000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

void ParseTally(std::string_view content, ParsedTally& parsed) {
  // A slot is used for file after file, so everything left from the last one is reset.
  parsed.readings.clear();
  parsed.lines = 0;
  parsed.total = 0;
  parsed.total_overflows = false;
  parsed.failure.reset();
  try {
    ForEachTallyReading(content, parsed.lines, [&](const TallyReading& reading) {
      parsed.readings.push_back(reading);
      parsed.total += reading.messages_read;
      // Tested after each addition: 2147483647 + 1 - 1 ends in range but still counts.
      if (parsed.total < std::numeric_limits<std::int32_t>::min() ||
          parsed.total > std::numeric_limits<std::int32_t>::max()) {
        parsed.total_overflows = true;
      }
    });
  } catch (const Failure& failure) {
    parsed.failure = failure;
  }
}

TallyParserPool::TallyParserPool(int threads, std::size_t window)
    : slot_count_(std::max<std::size_t>(window, 1)), slots_(std::make_unique<Slot[]>(slot_count_)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

TallyParserPool::~TallyParserPool() {
  stopping_.store(true);
  work_signal_.fetch_add(1);
  work_signal_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::string& TallyParserPool::NextBuffer() {
  return slots_[given_.load(std::memory_order_relaxed) % slot_count_].buffer;
}

void TallyParserPool::Submit(std::size_t length) {
  const std::size_t index = given_.load(std::memory_order_relaxed);
  Slot& slot = slots_[index % slot_count_];
  slot.length = length;
  slot.done.store(false, std::memory_order_relaxed);
  given_.store(index + 1);
  if (threads_.empty()) {
    ParseNext();
    return;
  }
  // Seen after given_ is raised: a worker going to sleep counts itself before it looks for
  // work, so either it sees this file or it is woken here.
  if (sleeping_workers_.load() > 0) {
    work_signal_.fetch_add(1);
    work_signal_.notify_one();
  }
}

bool TallyParserPool::ParseNext() {
  std::size_t index = next_to_parse_.load();
  do {
    if (index >= given_.load()) return false;
  } while (!next_to_parse_.compare_exchange_weak(index, index + 1));
  Slot& slot = slots_[index % slot_count_];
  ParseTally(std::string_view(slot.buffer.data(), slot.length), slot.parsed);
  slot.done.store(true);
  if (caller_waiting_.load()) {
    done_signal_.fetch_add(1);
    done_signal_.notify_one();
  }
  return true;
}

const ParsedTally& TallyParserPool::Oldest() {
  Slot& slot = slots_[taken_ % slot_count_];
  int spins = 0;
  while (!slot.done.load(std::memory_order_acquire)) {
    if (ParseNext()) continue;
    if (++spins < kSpins) {
      Pause();
      continue;
    }
    const std::uint32_t seen = done_signal_.load();
    caller_waiting_.store(true);
    if (!slot.done.load()) done_signal_.wait(seen);
    caller_waiting_.store(false);
  }
  return slot.parsed;
}

void TallyParserPool::Release() { ++taken_; }

void TallyParserPool::Work() {
  int spins = 0;
  while (!stopping_.load(std::memory_order_relaxed)) {
    if (ParseNext()) {
      spins = 0;
      continue;
    }
    if (++spins < kSpins) {
      Pause();
      continue;
    }
    spins = 0;
    const std::uint32_t seen = work_signal_.load();
    sleeping_workers_.fetch_add(1);
    if (!stopping_.load() && next_to_parse_.load() >= given_.load()) work_signal_.wait(seen);
    sleeping_workers_.fetch_sub(1);
  }
}

int CollectionThreads() { return WorkerThreads(); }

}  // namespace zota
