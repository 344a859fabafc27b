// The Windows side of the threads: the waiting word on SRW locks and condition variables, which
// every Windows from 7 on has (the C++ library's own atomic wait is not to be relied on there),
// and no forked children.
#include <windows.h>

#include <cstdint>

#include "platform/threads.h"

namespace zota {

namespace {

// Words share a few buckets, chosen by their address, so that the word itself stays a plain
// atomic. A bucket notes whether its sleepers all wait on one word: only then does waking one
// of them wake a sleeper of the word changed.
struct Bucket {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  const void* word = nullptr;  // the word of its sleepers, while they all wait on one
  int sleepers = 0;
  bool mixed = false;  // sleepers wait on more than one word
};

constexpr std::size_t kBuckets = 64;
Bucket buckets[kBuckets];

Bucket& BucketOf(const void* word) {
  const auto address = reinterpret_cast<std::uintptr_t>(word);
  return buckets[(address >> 4 ^ address >> 10) % kBuckets];
}

class Hold {
 public:
  explicit Hold(Bucket& bucket) : bucket_(bucket) { AcquireSRWLockExclusive(&bucket_.lock); }
  ~Hold() { ReleaseSRWLockExclusive(&bucket_.lock); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  Bucket& bucket_;
};

}  // namespace

namespace threads_internal {

// The console's control handler runs on a thread of its own: nothing to leave.
void LeaveEndingSignalsToTheRun() {}

bool InForkedChild() { return false; }

}  // namespace threads_internal

void WakeWord::Wait(std::uint32_t seen) {
  Bucket& bucket = BucketOf(&word_);
  Hold hold(bucket);
  // The word is looked at under the bucket's lock, which every change takes before it wakes:
  // a change cannot fall between this look and the sleep.
  if (word_.load() != seen) return;
  if (bucket.sleepers == 0) {
    bucket.word = &word_;
    bucket.mixed = false;
  } else if (bucket.word != &word_) {
    bucket.mixed = true;
  }
  ++bucket.sleepers;
  SleepConditionVariableSRW(&bucket.changed, &bucket.lock, INFINITE, 0);
  --bucket.sleepers;
}

void WakeWord::WakeOne() {
  Bucket& bucket = BucketOf(&word_);
  bool all = false;
  bool any = false;
  {
    Hold hold(bucket);
    word_.fetch_add(1);
    any = bucket.sleepers > 0;
    all = bucket.mixed;
  }
  if (!any) return;
  if (all) {
    WakeAllConditionVariable(&bucket.changed);
  } else {
    WakeConditionVariable(&bucket.changed);
  }
}

void WakeWord::WakeAll() {
  Bucket& bucket = BucketOf(&word_);
  bool any = false;
  {
    Hold hold(bucket);
    word_.fetch_add(1);
    any = bucket.sleepers > 0;
  }
  if (any) WakeAllConditionVariable(&bucket.changed);
}

}  // namespace zota
