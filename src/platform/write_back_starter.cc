#include "platform/write_back_starter.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace zota {

namespace {

// Files waiting for their hint; past this, the asker starts its own.
constexpr std::size_t kMostWaiting = 256;

std::atomic<bool> in_forked_child{false};

// Made once and never destroyed: its thread ends with the process, and no exit waits for it.
class WriteBackStarter {
 public:
  WriteBackStarter() : thread_([this] { Work(); }) {
    thread_.detach();
    // A child forked from this process has no such thread, and may hold the lock in the state
    // the fork left it: it starts its write-backs itself.
    pthread_atfork(nullptr, nullptr,
                   [] { in_forked_child.store(true, std::memory_order_relaxed); });
  }

  // False when the file was not taken (the caller starts the write-back itself).
  bool Take(int fd) {
    if (in_forked_child.load(std::memory_order_relaxed)) return false;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (waiting_.size() >= kMostWaiting) return false;
      // A descriptor of its own, so that the caller's close does not end the file's turn.
      const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (own < 0) return false;
      waiting_.push_back(own);
    }
    ready_.notify_one();
    return true;
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      ready_.wait(hold, [this] { return !waiting_.empty(); });
      const int fd = waiting_.front();
      waiting_.pop_front();
      hold.unlock();
      sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      close(fd);
      hold.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<int> waiting_;
  std::thread thread_;
};

// The starter, made on first use; null when no thread could be started.
WriteBackStarter* Starter() {
  static WriteBackStarter* const starter = []() -> WriteBackStarter* {
    try {
      return new WriteBackStarter;
    } catch (const std::system_error&) {
      return nullptr;
    }
  }();
  return starter;
}

}  // namespace

void StartWriteBackSoon(int fd) {
  WriteBackStarter* starter = Starter();
  if (starter == nullptr || !starter->Take(fd)) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

}  // namespace zota
