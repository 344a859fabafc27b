#include "platform/ordered_pipeline.h"

#include <algorithm>
#include <utility>

namespace zota::pipeline_internal {

namespace {

// How long an idle thread looks for work before it sleeps: about the time a few small files
// take to read, so that a worker between two items, and the run's thread waiting for an item
// being worked on, seldom sleep, and a steady run makes next to no system calls for the
// hand-over.
constexpr int kSpins = 4000;

}  // namespace

Core::Core(std::size_t slots, int work_steps, std::function<void(std::size_t, int)> work)
    : slot_count_(std::max<std::size_t>(slots, 1)),
      work_steps_(std::max(work_steps, 1)),
      work_(std::move(work)),
      slots_(std::make_unique<Slot[]>(slot_count_)),
      steps_(std::make_unique<Step[]>(static_cast<std::size_t>(work_steps_))) {}

Core::~Core() {
  stopping_.store(true);
  work_signal_.WakeAll();
}

void Core::Run(Threads& threads, int workers, const Steps& steps) {
  threaded_ = workers > 0;
  if (threaded_) crew_ = threads.Start(workers, [this] { RunWorker(); });
  // turns[0]: the items filled; turns[s]: the items through the run's step after work step
  // s - 1 (turns[work_steps_]: the items finished). Each of the run's steps waits until it is
  // `lag` items behind the one before it, so that the workers have that long for each item,
  // and then until the filling is over.
  std::vector<std::size_t> turns(static_cast<std::size_t>(work_steps_) + 1, 0);
  const std::size_t lag = std::max<std::size_t>(slot_count_ / work_steps_, 1);
  bool filling = true;
  for (;;) {
    bool moved = false;
    for (int s = 1; s <= work_steps_; ++s) {
      std::size_t& turn = turns[s];
      const std::size_t before = turns[s - 1];
      while (turn < before && (!filling || before - turn >= lag)) {
        if (s < work_steps_ && failing_ != kNone && turn > failing_) break;
        TakeTurn(steps, s - 1, turn);
        ++turn;
        moved = true;
      }
    }
    if (!filling) {
      if (!moved) return;
      continue;
    }
    if (failing_ != kNone) {
      filling = false;
      continue;
    }
    const std::size_t index = turns[0];
    const std::size_t at = index % slot_count_;
    slots_[at].steps_done.store(0, std::memory_order_relaxed);
    slots_[at].failure = nullptr;
    bool filled = false;
    try {
      filled = steps.fill(at);
    } catch (...) {
      slots_[at].failure = std::current_exception();
      failing_ = index;
      ++turns[0];
      continue;
    }
    if (!filled) {
      filling = false;
      continue;
    }
    ++turns[0];
    Give(0, index);
  }
}

void Core::TakeTurn(const Steps& steps, int after, std::size_t index) {
  const std::size_t at = index % slot_count_;
  Slot& slot = slots_[at];
  // An item whose failure is known was given no further step.
  if (index != failing_) AwaitStep(index, after + 1);
  if (after == work_steps_ - 1) {
    if (slot.failure) {
      steps.before_failure(at);
      std::rethrow_exception(slot.failure);
    }
    steps.finish(at);
    return;
  }
  if (slot.failure) {
    failing_ = index;
    return;
  }
  try {
    steps.between(at, after);
  } catch (...) {
    slot.failure = std::current_exception();
    failing_ = index;
    return;
  }
  Give(after + 1, index);
}

void Core::Give(int step, std::size_t index) {
  steps_[step].given.store(index + 1);
  if (!threaded_) {
    WorkOnNext();
    return;
  }
  // Seen after `given` is raised: a worker that stops looking for work counts itself asleep
  // before it looks a last time, so either it sees this item or it is woken here.
  if (spinning_workers_.load() == 0 && sleeping_workers_.load() > 0) work_signal_.WakeOne();
}

void Core::AwaitStep(std::size_t index, int steps_done) {
  Slot& slot = slots_[index % slot_count_];
  int spins = 0;
  while (slot.steps_done.load(std::memory_order_acquire) < steps_done) {
    if (WorkOnNext()) continue;
    if (++spins < kSpins) {
      SpinPause();
      continue;
    }
    const std::uint32_t seen = done_signal_.Current();
    caller_waiting_.store(true);
    if (slot.steps_done.load() < steps_done) done_signal_.Wait(seen);
    caller_waiting_.store(false);
  }
}

bool Core::WorkOnNext() {
  for (int s = work_steps_ - 1; s >= 0; --s) {
    Step& step = steps_[s];
    std::size_t index = step.next_to_take.load();
    bool taken = false;
    while (index < step.given.load()) {
      if (step.next_to_take.compare_exchange_weak(index, index + 1)) {
        taken = true;
        break;
      }
    }
    if (!taken) continue;
    const std::size_t at = index % slot_count_;
    Slot& slot = slots_[at];
    try {
      work_(at, s);
    } catch (...) {
      slot.failure = std::current_exception();
    }
    slot.steps_done.store(s + 1, std::memory_order_release);
    if (caller_waiting_.load()) done_signal_.WakeOne();
    return true;
  }
  return false;
}

void Core::RunWorker() {
  auto idle = [this] {
    for (int s = 0; s < work_steps_; ++s) {
      if (steps_[s].next_to_take.load() < steps_[s].given.load()) return false;
    }
    return true;
  };
  while (!stopping_.load(std::memory_order_relaxed)) {
    if (WorkOnNext()) continue;
    // Nothing to do: the spinner looks for a while, any other worker sleeps at once.
    const bool spinner = spinning_workers_.fetch_add(1) == 0;
    if (spinner) {
      for (int spins = 0; spins < kSpins && idle() && !stopping_.load(std::memory_order_relaxed);
           ++spins) {
        SpinPause();
      }
      if (!idle()) {
        spinning_workers_.fetch_sub(1);
        // Another worker takes over the looking while this one works: more may have come.
        if (sleeping_workers_.load() > 0) work_signal_.WakeOne();
        continue;
      }
    }
    const std::uint32_t seen = work_signal_.Current();
    sleeping_workers_.fetch_add(1);
    spinning_workers_.fetch_sub(1);
    if (!stopping_.load() && idle()) work_signal_.Wait(seen);
    sleeping_workers_.fetch_sub(1);
  }
}

}  // namespace zota::pipeline_internal
