/*
 * Reads back the watcher's output files and polls for a condition. A file that does not exist yet
 * reads as empty text, so a test can poll Out or Err early.
 */
#include "testing/watcher_process.h"

#include <thread>

#include "testing/temp_dir.h"

namespace zota {

std::string WatcherProcess::Out() const {
  return NativeFileExists(out_path_) ? ReadNativeFile(out_path_) : "";
}

std::string WatcherProcess::Err() const {
  return NativeFileExists(err_path_) ? ReadNativeFile(err_path_) : "";
}

bool WatcherProcess::WaitUntil(const std::function<bool()>& ready,
                               std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    // The clock is looked at only after `ready` failed.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zota
