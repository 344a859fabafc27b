// zota-watch's loop run on a thread of a test, ended as Ctrl-C ends it: SIGINT on Linux, the
// console's Ctrl-C event on Windows. A stop sent early waits for the watcher to take it.
#ifndef ZOTA_TESTING_WATCHER_THREAD_H_
#define ZOTA_TESTING_WATCHER_THREAD_H_

#include <chrono>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace zota {

class WatcherThread {
 public:
  // `run` is the watcher's run, writing to the streams it is handed; its return is the exit code.
  explicit WatcherThread(std::function<int(std::ostream& out, std::ostream& err)> run);
  ~WatcherThread();
  WatcherThread(const WatcherThread&) = delete;
  WatcherThread& operator=(const WatcherThread&) = delete;

  // Sends the stop, then waits for the end; the exit code.
  int Stop();
  int Join();
  // What it wrote, once it has ended.
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }
  // Waits until `ready` holds (checked every few milliseconds); false after `timeout`.
  static bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout);

 private:
  std::ostringstream out_;
  std::ostringstream err_;
  int exit_code_ = -1;
  std::thread thread_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_WATCHER_THREAD_H_
