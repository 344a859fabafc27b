/*
 * Lets a test running as root hand files to an unprivileged user and find out what that user can
 * reach. BecomeNobody gives up the caller's identity for good, so NobodyMay calls it in a forked
 * child and the test itself stays root. ProgramForNobody builds on that probe: as root it copies
 * the program to a temporary directory and keeps either the copy's path or the reason it cannot be
 * used.
 */
#include <errno.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "testing/nobody.h"

namespace zota {

bool RunningAsRoot() { return geteuid() == 0; }

void GiveToNobody(const std::string& path) {
  if (!RunningAsRoot()) return;
  // The iterator does not yield `path` itself, hence the chown after the loop. lchown changes a
  // symbolic link rather than its target.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
      throw std::filesystem::filesystem_error("cannot give to nobody", entry.path(),
                                              std::error_code(errno, std::generic_category()));
    }
  }
  if (chown(path.c_str(), kNobody, kNobody) != 0) {
    throw std::filesystem::filesystem_error("cannot give to nobody", path,
                                            std::error_code(errno, std::generic_category()));
  }
}

bool BecomeNobody() {
  // The user goes last: once setuid has dropped root, the groups could no longer be changed.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

bool NobodyMay(const std::string& path, int mode) {
  const char* name = path.c_str();
  const pid_t child = fork();
  if (child == 0) _exit(BecomeNobody() && access(name, mode) == 0 ? 0 : 1);
  if (child < 0) return false;
  int status = 0;
  // A signal can interrupt the wait, which is then taken up again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ProgramForNobody::ProgramForNobody(const std::string& program) {
  if (geteuid() != 0) {
    path_ = program;
    return;
  }
  namespace fs = std::filesystem;
  dir_ = std::make_unique<TempDir>();
  const fs::path copy = fs::path(dir_->path()) / fs::path(program).filename();
  std::error_code error;
  // mkdtemp makes the directory 0700, which nobody could not enter.
  fs::permissions(dir_->path(), fs::perms(0755), error);
  if (!error) fs::copy_file(program, copy, error);
  if (!error) fs::permissions(copy, fs::perms(0755), error);
  if (error) {
    why_not_ = "cannot copy " + program + " for nobody to run: " + error.message();
  } else if (!NobodyMay(copy.string(), X_OK)) {
    why_not_ = "nobody, whom the runs become as root, cannot reach " + dir_->path() +
               ": the temporary directory (TMPDIR) must be open to all users";
  } else {
    path_ = copy.string();
  }
}

}  // namespace zota
