/*
 * Runs the watcher as a child process with its output sent to files, so a test can read them while
 * it still runs. The child sets up its streams and directory between fork and execv, and reports
 * trouble there only by its exit code. The parent keeps the process id until Wait has collected
 * the child, and the destructor kills and collects one still held.
 */
#include "testing/watcher_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "testing/temp_dir.h"

namespace zota {

namespace {

[[noreturn]] void Exec(const std::string& directory, const std::string& program,
                       const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // execv needs the null at the end. The pointers lead into the caller's strings, which stay alive
  // until the process is replaced or ends.
  argv.push_back(nullptr);
  if (chdir(directory.c_str()) != 0) _exit(126);
  execv(program.c_str(), argv.data());
  // Reached only when execv failed. _exit leaves out the exit handlers and buffered output the
  // child copied from the test.
  _exit(127);
}

}  // namespace

WatcherProcess::WatcherProcess(const std::string& directory, const std::vector<std::string>& args,
                               const std::string& output_directory)
    : out_path_(output_directory + "/watch.out"), err_path_(output_directory + "/watch.err") {
  pid_ = fork();
  // The test goes on from here; what follows runs only in the child, which never returns from it.
  if (pid_ != 0) return;
  int null = open("/dev/null", O_RDONLY);
  int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (null < 0 || out < 0 || err < 0) _exit(126);
  dup2(null, 0);
  dup2(out, 1);
  dup2(err, 2);
  Exec(directory, ZOTA_WATCH_BINARY, args);
}

WatcherProcess::~WatcherProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void WatcherProcess::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

int WatcherProcess::Wait(std::chrono::milliseconds timeout) {
  int status = 0;
  // With WNOHANG waitpid gives 0 while the child still runs, so the polling goes on.
  bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
  if (!ended) return -1;
  // The child is collected and the system may give its number to another process; -1 keeps Signal
  // and the destructor from touching that one.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WatcherProcess::Out() const {
  // The child creates the file after the fork, so it may not be there yet.
  return NativeFileExists(out_path_) ? ReadNativeFile(out_path_) : "";
}

std::string WatcherProcess::Err() const {
  return NativeFileExists(err_path_) ? ReadNativeFile(err_path_) : "";
}

bool WatcherProcess::WaitUntil(const std::function<bool()>& ready,
                               std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zota
