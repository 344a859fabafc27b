#include "platform/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/threads.h"

namespace zota {
namespace {

struct Item {
  int number = -1;
  long square = 0;
  long plus_one = 0;
  std::thread::id worked_on;
};

// Work that takes longer on some items than on others, so that workers finish out of order.
void Square(Item& item) {
  if (item.number % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));
  item.square = static_cast<long>(item.number) * item.number;
  item.worked_on = std::this_thread::get_id();
}

// Where something goes wrong: in which step, at which item.
enum class Where { kNowhere, kFill, kWork, kBetween, kWorkAfter };

struct Shape {
  int workers;
  std::size_t window;  // 0: the default
  int items;
  bool two_steps;
};

std::string Describe(const Shape& shape) {
  return std::to_string(shape.workers) + " workers, window " + std::to_string(shape.window) + ", " +
         std::to_string(shape.items) + " items" + (shape.two_steps ? ", two steps" : "");
}

// A run of the pipeline that keeps what the run's thread did, step by step.
struct Outcome {
  std::vector<std::string> steps;  // "fill 3", "between 3", "finish 3", "failed 3"
  std::vector<long> results;       // by finish, in order
  std::string raised;              // the failure that came out, if any
  bool off_thread = false;         // a step of the run's thread ran elsewhere
  bool work_elsewhere = false;     // some work ran on another thread
};

Outcome RunShape(const Shape& shape, Where where = Where::kNowhere, int failing = -1) {
  Threads threads(shape.workers);
  const std::thread::id run_thread = std::this_thread::get_id();
  Outcome outcome;
  int next = 0;
  auto on_run_thread = [&] {
    if (std::this_thread::get_id() != run_thread) outcome.off_thread = true;
  };
  auto fail_here = [&](Where step, const Item& item) {
    if (where == step && item.number == failing) {
      throw std::runtime_error("failed at " + std::to_string(item.number));
    }
  };
  PipelineSteps<Item> steps;
  steps.fill = [&](Item& item) {
    on_run_thread();
    if (next == shape.items) return false;
    item.number = next++;
    outcome.steps.push_back("fill " + std::to_string(item.number));
    fail_here(Where::kFill, item);
    return true;
  };
  steps.work = [&](Item& item) {
    Square(item);
    fail_here(Where::kWork, item);
  };
  if (shape.two_steps) {
    steps.between = [&](Item& item) {
      on_run_thread();
      outcome.steps.push_back("between " + std::to_string(item.number));
      fail_here(Where::kBetween, item);
      item.plus_one = item.square + 1;
    };
    steps.work_after = [&](Item& item) {
      fail_here(Where::kWorkAfter, item);
      item.plus_one *= 2;
    };
  }
  steps.finish = [&](Item& item) {
    on_run_thread();
    outcome.steps.push_back("finish " + std::to_string(item.number));
    outcome.results.push_back(shape.two_steps ? item.plus_one : item.square);
    if (item.worked_on != run_thread) outcome.work_elsewhere = true;
  };
  steps.before_failure = [&](Item& item) {
    on_run_thread();
    outcome.steps.push_back("failed " + std::to_string(item.number));
  };
  try {
    RunInOrder(threads, shape.workers, steps, shape.window);
  } catch (const std::runtime_error& error) {
    outcome.raised = error.what();
  }
  return outcome;
}

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  for (bool two_steps : {false, true}) {
    for (int workers : {0, 1, 8}) {
      // Windows smaller and larger than the work, and the default.
      for (std::size_t window :
           {std::size_t{1}, std::size_t{3}, std::size_t{0}, std::size_t{500}}) {
        for (int items : {0, 1, 100}) shapes.push_back({workers, window, items, two_steps});
      }
    }
  }
  return shapes;
}

TEST(OrderedPipelineTest, EveryItemComesBackInOrderOnTheRunsThread) {
  for (const Shape& shape : Shapes()) {
    const Outcome outcome = RunShape(shape);
    std::vector<long> expected;
    for (long n = 0; n < shape.items; ++n) {
      expected.push_back(shape.two_steps ? (n * n + 1) * 2 : n * n);
    }
    EXPECT_EQ(outcome.results, expected) << Describe(shape);
    EXPECT_EQ(outcome.raised, "") << Describe(shape);
    EXPECT_FALSE(outcome.off_thread) << Describe(shape);
    if (shape.workers == 0) {
      EXPECT_FALSE(outcome.work_elsewhere) << Describe(shape);
    }
  }
}

// The run's steps (the file calls of a real pipeline) come in one order at any number of
// workers, however long the work takes on each item.
TEST(OrderedPipelineTest, TheRunsStepsComeInAnOrderTheWorkersDoNotChange) {
  for (bool two_steps : {false, true}) {
    for (std::size_t window : {std::size_t{1}, std::size_t{4}, std::size_t{32}}) {
      const Outcome alone = RunShape({0, window, 100, two_steps});
      for (int workers : {1, 8}) {
        const Shape shape{workers, window, 100, two_steps};
        EXPECT_EQ(RunShape(shape).steps, alone.steps) << Describe(shape);
      }
    }
  }
}

TEST(OrderedPipelineTest, TheWorkIsDoneOnTheWorkers) {
  const Outcome outcome = RunShape({8, 0, 100, false});
  EXPECT_TRUE(outcome.work_elsewhere);
}

// A failure at the first, a middle or the last item, in any step but finish: the items before it
// are finished, then it is raised in its own turn; nothing is filled after it and no item after
// it has a further step of the run's thread.
TEST(OrderedPipelineTest, AFailureIsRaisedInItsOwnTurnAndNothingGoesOnAfterIt) {
  constexpr int kItems = 40;
  for (bool two_steps : {false, true}) {
    std::vector<Where> wheres = {Where::kFill, Where::kWork};
    if (two_steps) wheres.insert(wheres.end(), {Where::kBetween, Where::kWorkAfter});
    for (Where where : wheres) {
      for (int failing : {0, kItems / 2, kItems - 1}) {
        for (int workers : {0, 1, 8}) {
          for (std::size_t window : {std::size_t{1}, std::size_t{3}, std::size_t{0}}) {
            const Shape shape{workers, window, kItems, two_steps};
            const std::string what = Describe(shape) + ", failing at " + std::to_string(failing) +
                                     " in step " + std::to_string(static_cast<int>(where));
            const Outcome outcome = RunShape(shape, where, failing);
            EXPECT_EQ(outcome.raised, "failed at " + std::to_string(failing)) << what;
            ASSERT_EQ(outcome.results.size(), static_cast<std::size_t>(failing)) << what;
            ASSERT_FALSE(outcome.steps.empty()) << what;
            EXPECT_EQ(outcome.steps.back(), "failed " + std::to_string(failing)) << what;
            int last_filled = -1;
            for (const std::string& step : outcome.steps) {
              const int number = std::stoi(step.substr(step.find(' ') + 1));
              if (step.rfind("fill", 0) == 0) last_filled = number;
              // Known only in its turn to finish, a failure of the second work step comes
              // after the later items' steps between.
              if (step.rfind("between", 0) == 0 && where != Where::kWorkAfter) {
                EXPECT_LE(number, where == Where::kBetween ? failing : failing - 1)
                    << what << ": " << step;
              }
            }
            if (where == Where::kFill) {
              EXPECT_EQ(last_filled, failing) << what;
            }
          }
        }
      }
    }
  }
}

TEST(OrderedPipelineTest, AFailureOfFinishGoesOutAtOnce) {
  for (int workers : {0, 1, 8}) {
    Threads threads(workers);
    int next = 0;
    std::vector<int> finished;
    PipelineSteps<Item> steps;
    steps.fill = [&](Item& item) {
      item.number = next++;
      return item.number < 50;
    };
    steps.work = Square;
    steps.finish = [&](Item& item) {
      finished.push_back(item.number);
      if (item.number == 10) throw std::runtime_error("finish");
    };
    EXPECT_THROW(RunInOrder(threads, workers, steps), std::runtime_error) << workers;
    EXPECT_EQ(finished.size(), 11u) << workers;
  }
}

TEST(ThreadsTest, BackgroundJobsRunInOrderAndAllBeforeTheThreadsGo) {
  std::vector<int> done;
  {
    Threads threads(0);
    for (int job = 0; job < 100; ++job) {
      EXPECT_TRUE(threads.Schedule([&done, job] { done.push_back(job); }));
    }
  }
  ASSERT_EQ(done.size(), 100u);
  for (int job = 0; job < 100; ++job) EXPECT_EQ(done[static_cast<std::size_t>(job)], job);
}

}  // namespace
}  // namespace zota
