// The one way work is spread over threads: items filled on the run's thread, worked on by the
// workers, and handed back to the run's thread in the order they were filled. Everything that
// touches a file or the screen is a step on the run's thread (see platform/threads.h); the
// workers only turn what an item holds into what it is to hold.
#ifndef ZOTA_PLATFORM_ORDERED_PIPELINE_H_
#define ZOTA_PLATFORM_ORDERED_PIPELINE_H_

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/threads.h"

namespace zota {

// Items a pipeline holds between their filling and their finishing: four for each of the most
// workers a main gives a run. The run's thread comes back to an item only after filling that
// many more, which is time enough for a worker to be through with it in the common case, so
// that the run's thread seldom waits, and the workers seldom run dry while it reads or writes a
// larger file than most. Few enough that what the items hold (a tally's content and its new
// lines, a run of users' pointers) stays small however large the board. The same at any number
// of workers, so that the run's file calls come in the same order at any number.
constexpr std::size_t kPipelineWindow = std::size_t{4} * kMostWorkers;

// What is done with each item. All but the work steps run on the run's thread, item after item
// in the order filled; fill is given the item's room as the previous item that used it left
// it, so that buffers in it are kept from item to item.
template <typename Item>
struct PipelineSteps {
  // Fills the next item; false when there is none.
  std::function<bool(Item&)> fill;
  // On a worker, or on the run's thread when there is none.
  std::function<void(Item&)> work;
  // For a pipeline of two work steps: the run's step between them, and the second.
  std::function<void(Item&)> between;
  std::function<void(Item&)> work_after;
  // The item's last step.
  std::function<void(Item&)> finish;
  // In the turn of an item that failed, before its failure is raised (may be empty).
  std::function<void(Item&)> before_failure;
};

// Runs the items through the steps with `workers` threads of `threads` (0: all on the run's
// thread) and room for `window` items (0: kPipelineWindow). A failure raised by fill,
// by a work step or by between is raised in its item's turn to finish, after the items before
// it are finished, and in place of that item's finish; no item is filled after it, and once it
// is known no item after it is given a further step. A failure raised by finish goes out at once.
// The steps of the run's thread come in an order fixed by the window and the count of items
// alone, whatever the workers do, so that a run's file calls come in one order at any number
// of workers.
template <typename Item>
void RunInOrder(Threads& threads, int workers, const PipelineSteps<Item>& steps,
                std::size_t window = 0);

namespace pipeline_internal {

// The pipeline without its items: which slot holds which item, which step each item has been
// through, and the workers.
class Core {
 public:
  // The steps of the run's thread, by slot.
  struct Steps {
    std::function<bool(std::size_t)> fill;
    // After work step `step` of the item in the slot, but the last.
    std::function<void(std::size_t, int step)> between;
    std::function<void(std::size_t)> finish;
    std::function<void(std::size_t)> before_failure;
  };

  // `work_steps` steps of `work(slot, step)` for each item; room for `slots` items.
  Core(std::size_t slots, int work_steps, std::function<void(std::size_t, int)> work);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  void Run(Threads& threads, int workers, const Steps& steps);

 private:
  struct Slot {
    std::atomic<int> steps_done{0};  // of the item now in the slot
    std::exception_ptr failure;      // written by whoever found it, before steps_done is raised
  };
  struct Step {
    std::atomic<std::size_t> given{0};
    std::atomic<std::size_t> next_to_take{0};
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The run's step after work step `after` (the last one: finish) for item `index`.
  void TakeTurn(const Steps& steps, int after, std::size_t index);
  void Give(int step, std::size_t index);
  void AwaitStep(std::size_t index, int steps_done);
  // Works on the next item given that nobody has taken yet, later steps first; false when
  // there is none.
  bool WorkOnNext();
  void RunWorker();

  const std::size_t slot_count_;
  const int work_steps_;
  const std::function<void(std::size_t, int)> work_;
  std::unique_ptr<Slot[]> slots_;
  std::unique_ptr<Step[]> steps_;
  bool threaded_ = false;
  std::size_t failing_ = kNone;  // the item whose failure is known; nothing after it goes on
  std::atomic<bool> stopping_{false};
  // Sleeping and waking: the workers asleep on work_signal_, the run's thread on done_signal_.
  // One idle worker at most looks for work before it sleeps (the spinner), so that the run's
  // thread seldom has to wake one, and idle workers cost the machine one processor at most.
  std::atomic<int> spinning_workers_{0};
  std::atomic<int> sleeping_workers_{0};
  WakeWord work_signal_;
  std::atomic<bool> caller_waiting_{false};
  WakeWord done_signal_;
  Threads::Crew crew_;  // last: its threads end before what they work on goes
};

}  // namespace pipeline_internal

template <typename Item>
void RunInOrder(Threads& threads, int workers, const PipelineSteps<Item>& steps,
                std::size_t window) {
  if (window == 0) window = kPipelineWindow;
  std::vector<Item> items(window);  // made before the workers start, and gone after them
  const bool two_steps = static_cast<bool>(steps.work_after);
  pipeline_internal::Core core(items.size(), two_steps ? 2 : 1, [&](std::size_t slot, int step) {
    if (step == 0) {
      steps.work(items[slot]);
    } else {
      steps.work_after(items[slot]);
    }
  });
  pipeline_internal::Core::Steps caller;
  caller.fill = [&](std::size_t slot) { return steps.fill(items[slot]); };
  caller.between = [&](std::size_t slot, int) { steps.between(items[slot]); };
  caller.finish = [&](std::size_t slot) { steps.finish(items[slot]); };
  caller.before_failure = [&](std::size_t slot) {
    if (steps.before_failure) steps.before_failure(items[slot]);
  };
  core.Run(threads, workers, caller);
}

}  // namespace zota

#endif  // ZOTA_PLATFORM_ORDERED_PIPELINE_H_
