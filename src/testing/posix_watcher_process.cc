/*
 * Runs the watch binary as a child process with its output in two files, so that a test can signal
 * it and wait for its end. The constructor forks and the child execs; the other methods act on the
 * stored pid. Wait sets it back to -1 once the child is reaped.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/watcher_process.h"

namespace zota {

struct WatcherProcess::Process {
  pid_t pid = -1;
};

namespace {

[[noreturn]] void Exec(const std::string& directory, const std::string& program,
                       const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Exit status 126 tells that the setup failed, 127 that the program could not be run.
  if (chdir(directory.c_str()) != 0) _exit(126);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

WatcherProcess::WatcherProcess(const std::string& directory, const std::vector<std::string>& args,
                               const std::string& output_directory)
    : process_(std::make_unique<Process>()),
      out_path_(output_directory + "/watch.out"),
      err_path_(output_directory + "/watch.err") {
  process_->pid = fork();
  // The parent returns here, and so does a failed fork, whose pid of -1 makes Signal and the
  // destructor do nothing.
  if (process_->pid != 0) return;
  int null = open("/dev/null", O_RDONLY);
  // Opened before Exec changes directory, so a relative output path is taken from the test's own
  // directory.
  int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (null < 0 || out < 0 || err < 0) _exit(126);
  dup2(null, 0);
  dup2(out, 1);
  dup2(err, 2);
  Exec(directory, ZOTA_WATCH_BINARY, args);
}

WatcherProcess::~WatcherProcess() {
  if (process_->pid <= 0) return;
  kill(process_->pid, SIGKILL);
  waitpid(process_->pid, nullptr, 0);
}

void WatcherProcess::Signal(int signal) const {
  if (process_->pid > 0) kill(process_->pid, signal);
}

int WatcherProcess::Wait(std::chrono::milliseconds timeout) {
  int status = 0;
  bool ended =
      WaitUntil([&] { return waitpid(process_->pid, &status, WNOHANG) == process_->pid; }, timeout);
  if (!ended) return -1;
  // The system may give a reaped pid to another process, which Signal and the destructor must not
  // hit.
  process_->pid = -1;
  // An end by a signal gives -1, as a timeout does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zota
