/*
 * Shares one queue of jobs between the workers and the owner. One mutex guards the queue and the
 * stop flag, and is released while a job runs. Workers sleep on `work_ready_`, the owner on
 * `job_ended_`; a job leaves the queue before it runs, so no two threads take the same one.
 */
#include "platform/worker_pool.h"

#include <utility>

namespace zota {

WorkerPool::WorkerPool(int threads) {
  threads_.reserve(static_cast<std::size_t>(threads > 0 ? threads : 0));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  work_ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Add(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    waiting_.push_back(std::move(job));
  }
  work_ready_.notify_one();
}

void WorkerPool::WaitUntil(const std::function<bool()>& done) {
  std::unique_lock<std::mutex> hold(mutex_);
  while (!done()) {
    if (!waiting_.empty()) {
      std::function<void()> job = std::move(waiting_.front());
      waiting_.pop_front();
      hold.unlock();
      job();
      hold.lock();
      continue;
    }
    job_ended_.wait(hold);
  }
}

void WorkerPool::Work() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    work_ready_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    std::function<void()> job = std::move(waiting_.front());
    waiting_.pop_front();
    hold.unlock();
    job();
    // Taking the lock before the signal keeps it from falling between the owner's failed `done`
    // and its sleep, which would lose the wake-up.
    hold.lock();
    job_ended_.notify_all();
  }
}

}  // namespace zota
