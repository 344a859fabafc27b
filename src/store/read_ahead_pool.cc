#include "store/read_ahead_pool.h"

#include <algorithm>

namespace zota {

namespace {

// How long an idle thread looks for work before it sleeps: about the time a few files take
// to read, so that a worker between two files, and the caller waiting for a file being worked
// on, seldom sleep.
constexpr int kSpins = 4000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

ReadAheadPool::ReadAheadPool(int threads, std::size_t window, Work work)
    : slot_count_(std::max<std::size_t>(window, 1)),
      slots_(std::make_unique<Slot[]>(slot_count_)),
      work_(std::move(work)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { RunWorker(); });
}

ReadAheadPool::~ReadAheadPool() {
  stopping_.store(true);
  work_signal_.fetch_add(1);
  work_signal_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ReadAheadPool::Submit(std::size_t length) {
  const std::size_t index = given_.load(std::memory_order_relaxed);
  Slot& slot = slots_[index % slot_count_];
  slot.length = length;
  slot.done.store(false, std::memory_order_relaxed);
  given_.store(index + 1);
  if (threads_.empty()) {
    WorkOnNext();
    return;
  }
  // Seen after given_ is raised: a worker going to sleep counts itself before it looks for
  // work, so either it sees this file or it is woken here.
  if (sleeping_workers_.load() > 0) {
    work_signal_.fetch_add(1);
    work_signal_.notify_one();
  }
}

bool ReadAheadPool::WorkOnNext() {
  std::size_t index = next_to_work_on_.load();
  do {
    if (index >= given_.load()) return false;
  } while (!next_to_work_on_.compare_exchange_weak(index, index + 1));
  const std::size_t at = index % slot_count_;
  Slot& slot = slots_[at];
  work_(at, std::string_view(slot.buffer.data(), slot.length));
  slot.done.store(true);
  if (caller_waiting_.load()) {
    done_signal_.fetch_add(1);
    done_signal_.notify_one();
  }
  return true;
}

std::size_t ReadAheadPool::Oldest() {
  const std::size_t at = taken_ % slot_count_;
  Slot& slot = slots_[at];
  int spins = 0;
  while (!slot.done.load(std::memory_order_acquire)) {
    if (WorkOnNext()) continue;
    if (++spins < kSpins) {
      Pause();
      continue;
    }
    const std::uint32_t seen = done_signal_.load();
    caller_waiting_.store(true);
    if (!slot.done.load()) done_signal_.wait(seen);
    caller_waiting_.store(false);
  }
  return at;
}

void ReadAheadPool::RunWorker() {
  int spins = 0;
  while (!stopping_.load(std::memory_order_relaxed)) {
    if (WorkOnNext()) {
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
    if (!stopping_.load() && next_to_work_on_.load() >= given_.load()) work_signal_.wait(seen);
    sleeping_workers_.fetch_sub(1);
  }
}

}  // namespace zota
