/*
 * Starts crews of threads that share one body, and keeps one background thread that works through
 * a queue of jobs in order. Schedule starts that thread with the first job it takes and signals it
 * after each push; the destructor sets ending_, wakes it and joins it. The mutex guards the queue
 * and both flags.
 */
#include "platform/threads.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace zota {

namespace {

// Background jobs waiting; past this, Schedule leaves the job to its caller.
constexpr std::size_t kMostWaitingJobs = 256;

}  // namespace

int DefaultWorkerCount() {
  const unsigned processors = std::thread::hardware_concurrency();
  // Zero means the system cannot tell the count; it gives no workers, as one processor does.
  if (processors <= 1) return 0;
  return static_cast<int>(std::min(processors, static_cast<unsigned>(kMostWorkers)));
}

Threads::Threads(int workers) : workers_(std::max(workers, 0)) {}

Threads::~Threads() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    ending_ = true;
  }
  job_ready_.notify_one();
  if (background_ == nullptr) return;
  // A forked child has no such thread to join.
  if (threads_internal::InForkedChild()) {
    (void)background_.release();
    return;
  }
  background_->join();
}

Threads::Crew::~Crew() {
  for (std::thread& thread : threads_) thread.join();
}

Threads::Crew Threads::Start(int count, const std::function<void()>& body) {
  Crew crew;
  crew.threads_.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // Captured by copy, so the caller's function object need not outlive the threads.
    crew.threads_.emplace_back([body] {
      threads_internal::LeaveEndingSignalsToTheRun();
      body();
    });
  }
  return crew;
}

bool Threads::Schedule(std::function<void()> job) {
  if (threads_internal::InForkedChild()) return false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (background_failed_ || ending_ || jobs_.size() >= kMostWaitingJobs) return false;
    if (background_ == nullptr) {
      try {
        background_ = std::make_unique<std::thread>([this] {
          threads_internal::LeaveEndingSignalsToTheRun();
          RunBackground();
        });
      } catch (const std::system_error&) {
        // Stays set: later jobs are refused without another attempt to start the thread.
        background_failed_ = true;
        return false;
      }
    }
    jobs_.push_back(std::move(job));
  }
  job_ready_.notify_one();
  return true;
}

void Threads::RunBackground() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    job_ready_.wait(hold, [this] { return ending_ || !jobs_.empty(); });
    // Tested instead of ending_, so the queue is drained before the thread ends.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Released while the job runs, so that Schedule need not wait for it.
    hold.unlock();
    job();
    hold.lock();
  }
}

}  // namespace zota
