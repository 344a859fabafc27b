#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <thread>
#include <vector>

#include "testing/nobody.h"
#include "testing/run_binary.h"

namespace zota {

namespace {

// An unnamed file in memory: the child writes its output there, the parent reads it once the
// child has ended. Unlike a pipe it needs no reading while the child runs.
int MemoryFile(const char* name) { return memfd_create(name, MFD_CLOEXEC); }

std::string ReadWhole(int fd) {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    ssize_t got = pread(fd, buffer, sizeof buffer, at);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

// Why a child could not become the program, made before the fork: the child may not allocate.
struct ChildFailures {
  std::string directory;
  std::string nobody;
  std::string program;
};

// Says on the run's standard error what failed and the error's name, and ends the child.
[[noreturn]] void ChildFails(const std::string& what, int status) {
  const char* name = strerrorname_np(errno);
  if (name == nullptr) name = "unknown error";
  for (std::string_view part : {std::string_view(what), std::string_view(": "),
                                std::string_view(name), std::string_view("\n")}) {
    if (write(2, part.data(), part.size()) < 0) break;
  }
  _exit(status);
}

// Only calls that are safe between fork and exec: what it needs is made before the fork.
[[noreturn]] void RunChild(const BinaryRun& run, int in, int out, int err, char** argv, char** envp,
                           const ChildFailures& failures) {
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
  if (!run.directory.empty() && chdir(run.directory.c_str()) != 0) {
    ChildFails(failures.directory, 121);
  }
  if (run.as_nobody && geteuid() == 0 && !BecomeNobody()) ChildFails(failures.nobody, 122);
  execvpe(run.program.c_str(), argv, envp);
  ChildFails(failures.program, 127);
}

// The test's environment with the run's settings on top, as "NAME=value" strings.
std::vector<std::string> Environment(const BinaryRun& run) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& setting : run.environment) replaced = replaced || setting.first == name;
    if (!replaced) entries.push_back(std::move(text));
  }
  for (const auto& [name, value] : run.environment) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Waits for the child for at most `timeout`: on a pidfd when the kernel has them, else by
// looking every millisecond. False when it still runs.
bool WaitFor(pid_t pid, int& status, rusage& usage, std::chrono::milliseconds timeout) {
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd fd = {pidfd, POLLIN, 0};
    int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
    close(pidfd);
    if (ready <= 0) return false;
    return wait4(pid, &status, 0, &usage) == pid;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

BinaryResult RunBinary(const BinaryRun& run) {
  BinaryResult result;
  std::vector<std::string> args = {run.program};
  args.insert(args.end(), run.args.begin(), run.args.end());
  std::vector<std::string> environment = Environment(run);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(environment);
  const ChildFailures failures = {"RunBinary: cannot enter " + run.directory,
                                  "RunBinary: cannot become nobody",
                                  "RunBinary: cannot run " + run.program};

  int in = -1;
  if (run.input) {
    in = MemoryFile("input");
    const auto size = static_cast<ssize_t>(run.input->size());
    if (in >= 0 &&
        (write(in, run.input->data(), run.input->size()) != size || lseek(in, 0, SEEK_SET) != 0)) {
      close(in);
      in = -1;
    }
  } else {
    in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  const int out = MemoryFile("output");
  const int err = run.errors_into_output ? out : MemoryFile("errors");
  if (in >= 0 && out >= 0 && err >= 0) {
    pid_t pid = fork();
    if (pid == 0) RunChild(run, in, out, err, argv.data(), envp.data(), failures);
    if (pid > 0) {
      int status = 0;
      rusage usage{};
      if (!WaitFor(pid, status, usage, run.timeout)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      } else if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
      } else if (WIFSIGNALED(status)) {
        result.exit_code = 1000 + WTERMSIG(status);
      }
      result.peak_memory_kib = usage.ru_maxrss;
      result.out = ReadWhole(out);
      if (!run.errors_into_output) result.err = ReadWhole(err);
    }
  }
  for (int fd : {in, out}) {
    if (fd >= 0) close(fd);
  }
  if (err >= 0 && err != out) close(err);
  return result;
}

}  // namespace zota
