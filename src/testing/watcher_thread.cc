#include "testing/watcher_thread.h"

namespace zota {

bool WatcherThread::WaitUntil(const std::function<bool()>& ready,
                              std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zota
