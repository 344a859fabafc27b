// zota-watch run as a process from a test: started in a directory, its standard output and
// standard error kept in files, signalled, waited for.
#ifndef ZOTA_TESTING_WATCHER_PROCESS_H_
#define ZOTA_TESTING_WATCHER_PROCESS_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zota {

class WatcherProcess {
 public:
  // Starts the built zota-watch in `directory` with `args`; its output goes to files in
  // `output_directory`.
  WatcherProcess(const std::string& directory, const std::vector<std::string>& args,
                 const std::string& output_directory);
  // Ends it (SIGKILL; TerminateProcess on Windows) if it still runs.
  ~WatcherProcess();

  // On Windows, SIGINT and SIGTERM are a Ctrl-Break to the watcher's own process group, which
  // the watcher takes as either; other signals end it as SIGKILL does.
  void Signal(int signal) const;
  // The exit code, or -1 when it did not exit by itself within `timeout`.
  int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  std::string Out() const;
  std::string Err() const;
  // Waits until `ready` holds (checked every few milliseconds); false after `timeout`.
  static bool WaitUntil(const std::function<bool()>& ready,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  struct Process;  // the system's handle on the running watcher
  std::unique_ptr<Process> process_;
  std::string out_path_;
  std::string err_path_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_WATCHER_PROCESS_H_
