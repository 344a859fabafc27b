// zota-watch run as a process from a test: started in a directory, its standard output and
// standard error kept in files, signalled, waited for.
#ifndef ZOTA_TESTING_WATCHER_PROCESS_H_
#define ZOTA_TESTING_WATCHER_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zota {

class WatcherProcess {
 public:
  // Starts the built zota-watch in `directory` with `args`; its output goes to files in
  // `output_directory`.
  WatcherProcess(const std::string& directory, const std::vector<std::string>& args,
                 const std::string& output_directory);
  // Ends it with SIGKILL if it still runs.
  ~WatcherProcess();

  void Signal(int signal) const;
  // The exit code, or -1 when it did not exit by itself within `timeout`.
  int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  std::string Out() const;
  std::string Err() const;
  // Waits until `ready` holds (checked every few milliseconds); false after `timeout`.
  static bool WaitUntil(const std::function<bool()>& ready,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  pid_t pid_ = -1;
  std::string out_path_;
  std::string err_path_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_WATCHER_PROCESS_H_
