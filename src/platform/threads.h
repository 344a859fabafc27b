// The threads of a run: how many workers it may set beside its own thread, the starting and
// ending of them, the background thread for hints to the system, and the one way a thread
// sleeps until another wakes it. Every thread a program starts is started here.
//
// The rule that makes the threads safe: every file call and every mapped read stays on the
// run's thread, in the run's order; a worker only works on what the run's thread handed it
// (content already read, pointers already taken from a file) and hands back what came of it.
// Two things rest on that. The guard against bus errors of mapped reads
// (platform/posix_mapped_records.cc) keeps the copy in progress in one process-wide slot, as a
// signal handler can reach nothing else, so a second thread reading a mapped file would take the
// first one's guard. And the fault and power-cut sweeps fail or kill a run at its k-th file
// call, which is the same call in every run only while the calls come in one order, whatever
// the workers do. The counting file layer of the tests (testing/counting_file_system.h) fails
// any file call made from another thread. The one thing off the run's thread below the file
// layer is the hint that starts the disk on a file just written (Schedule): it touches no file
// the run reads and changes nothing that a sync would not.
#ifndef ZOTA_PLATFORM_THREADS_H_
#define ZOTA_PLATFORM_THREADS_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zota {

// The most workers a main gives a run: beyond them, what the work waits for is the run's own
// thread, which makes every file call.
constexpr int kMostWorkers = 8;

// What a program's main gives its run: none on one processor, else one for each processor up
// to kMostWorkers.
int DefaultWorkerCount();

class Threads {
 public:
  // `workers` threads for the run's pipelines beside its own; with 0 the run's thread does all
  // the work itself.
  explicit Threads(int workers);
  // Runs the background jobs still waiting, then ends the background thread.
  ~Threads();
  Threads(const Threads&) = delete;
  Threads& operator=(const Threads&) = delete;

  int workers() const { return workers_; }

  // Threads started together, each running the same body once; joined when the crew goes.
  class Crew {
   public:
    Crew() = default;
    Crew(Crew&&) = default;
    Crew& operator=(Crew&&) = default;
    ~Crew();

   private:
    friend class Threads;
    std::vector<std::thread> threads_;
  };
  // Starts `count` threads running `body`. A body must end once its owner tells it to, before
  // the crew goes.
  Crew Start(int count, const std::function<void()>& body);

  // Runs `job` on the run's background thread, started with the first job, after the jobs given
  // before it. False when it is not taken (no thread could be started, too many jobs wait, or
  // this is a child forked from the run): the caller then does the work itself.
  bool Schedule(std::function<void()> job);

 private:
  void RunBackground();

  const int workers_;
  std::mutex mutex_;
  std::condition_variable job_ready_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  bool background_failed_ = false;
  std::unique_ptr<std::thread> background_;
};

// A word that a thread sleeps on until another changes it: the one wait primitive of the
// threads (its twin on another system may have to build it differently: a waiting word of the
// C++ library is not to be relied on everywhere).
class WakeWord {
 public:
  std::uint32_t Current() const { return word_.load(); }
  // Sleeps while the word still holds `seen`; may also return without a change.
  void Wait(std::uint32_t seen);
  // Changes the word and wakes one sleeper, or all of them.
  void WakeOne();
  void WakeAll();

 private:
  std::atomic<std::uint32_t> word_{0};
};

namespace threads_internal {
// True in a child forked from the process once Threads has started a thread: the child has
// none of them.
bool InForkedChild();
// The first thing every thread started here does: the signals that end a run are left to the
// run's own thread, so that one that comes while a worker sleeps is never held back with it.
void LeaveEndingSignalsToTheRun();
}  // namespace threads_internal

// What a thread does between two looks at something another thread is about to change.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace zota

#endif  // ZOTA_PLATFORM_THREADS_H_
