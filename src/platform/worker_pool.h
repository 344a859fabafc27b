// Threads that run jobs beside the thread that owns them, for work that makes no file calls:
// the owner hands jobs over and, when it must wait for one to end, runs waiting jobs itself
// rather than sit idle (with no thread at all, it runs every job that way).
#ifndef ZOTA_PLATFORM_WORKER_POOL_H_
#define ZOTA_PLATFORM_WORKER_POOL_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zota {

class WorkerPool {
 public:
  // `threads` workers; 0 leaves every job to the owner.
  explicit WorkerPool(int threads);
  // Waits for the jobs running; those not started are dropped.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Jobs start in the order added. A job must not throw: what it finds, it keeps where its
  // owner looks.
  void Add(std::function<void()> job);
  // Returns once `done` holds. It is asked again each time a job ends; meanwhile the owner
  // runs waiting jobs. A job tells that it is through by its last step, a store with release
  // order to an atomic that `done` loads with acquire order: all it wrote before is then seen.
  void WaitUntil(const std::function<bool()>& done);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable job_ended_;
  std::deque<std::function<void()>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_WORKER_POOL_H_
