#include <errno.h>
#include <unistd.h>

#include "platform/posix_errors.h"
#include "platform/posix_file_system.h"
#include "platform/system_file_system.h"

namespace zota {

std::unique_ptr<FileSystem> OpenSystemFileSystem(Threads& threads) {
  return std::make_unique<PosixFileSystem>(threads);
}

void ChangeDirectory(const std::string& path) {
  if (chdir(path.c_str()) != 0) posix::Fail(errno, path);
}

}  // namespace zota
