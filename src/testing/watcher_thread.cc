/*
 * Hands the wait to WatcherProcess, so thread and process tests poll and time out alike.
 */
#include "testing/watcher_thread.h"

#include "testing/watcher_process.h"

namespace zota {

bool WatcherThread::WaitUntil(const std::function<bool()>& ready,
                              std::chrono::milliseconds timeout) {
  return WatcherProcess::WaitUntil(ready, timeout);
}

}  // namespace zota
