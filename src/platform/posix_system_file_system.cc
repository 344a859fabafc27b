#include <errno.h>
#include <unistd.h>

#include <cstring>

#include "platform/failure.h"
#include "platform/posix_errors.h"
#include "platform/posix_file_system.h"
#include "platform/system_file_system.h"

namespace zota {

std::unique_ptr<FileSystem> OpenSystemFileSystem(Threads& threads) {
  return std::make_unique<PosixFileSystem>(threads);
}

namespace {

// The name of a current directory that was deleted under the process, as the kernel still
// knows it ("/srv/zota (deleted)" gives "/srv/zota"), for the failure that names it.
std::string DeletedWorkingDirectory() {
  std::string target(4096, '\0');
  ssize_t n = readlink("/proc/self/cwd", target.data(), target.size());
  if (n <= 0) return ".";
  target.resize(static_cast<std::size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  if (target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
  return target;
}

}  // namespace

std::string CurrentWorkingDirectory() {
  std::string path(256, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno == ENOENT) throw Failure(kPathNotFound, DeletedWorkingDirectory());
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

bool IsAbsolutePath(std::string_view path) { return path.starts_with('/'); }

void ChangeDirectory(const std::string& path) {
  if (chdir(path.c_str()) != 0) posix::Fail(errno, path);
}

}  // namespace zota
