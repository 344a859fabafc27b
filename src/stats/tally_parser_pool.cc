#include "stats/tally_parser_pool.h"

#include <algorithm>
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
    : slots_(std::max<std::size_t>(window, 1)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

TallyParserPool::~TallyParserPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void TallyParserPool::Submit(std::string content) {
  Slot& slot = slots_[given_ % slots_.size()];
  slot.content = std::move(content);
  if (threads_.empty()) {
    ParseTally(slot.content, slot.parsed);
    slot.done = true;
    ++given_;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot.done = false;
    ++given_;
  }
  work_ready_.notify_one();
}

const ParsedTally& TallyParserPool::Oldest() {
  Slot& slot = slots_[taken_ % slots_.size()];
  if (!threads_.empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    work_done_.wait(lock, [&] { return slot.done; });
  }
  return slot.parsed;
}

void TallyParserPool::Release() { ++taken_; }

void TallyParserPool::Work() {
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [&] { return stopping_ || next_to_parse_ < given_; });
      if (stopping_) return;
      index = next_to_parse_++ % slots_.size();
    }
    Slot& slot = slots_[index];
    ParseTally(slot.content, slot.parsed);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slot.done = true;
    }
    work_done_.notify_one();
  }
}

int CollectionThreads() {
  const unsigned processors = std::thread::hardware_concurrency();
  if (processors <= 1) return 0;
  return static_cast<int>(std::min(processors, 8U));
}

}  // namespace zota
