/*
 * Reads and writes at offsets the caller gives, through pread and pwrite, so the descriptor's own
 * position plays no part. The constructor opens the file, and the transfers loop over short counts
 * and interrupted calls. Failures become PositionedFileError with the action, the path and the
 * system's reason.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/positioned_file.h"

namespace zota {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw PositionedFileError("cannot " + what + " " + path + ": " + std::strerror(error));
}

int OpenFlags(PositionedFile::Mode mode) {
  switch (mode) {
    case PositionedFile::Mode::kRead:
      return O_RDONLY;
    case PositionedFile::Mode::kWrite:
      // Existing content stays; only kWriteAnew truncates.
      return O_WRONLY | O_CREAT;
    case PositionedFile::Mode::kReadWrite:
      return O_RDWR | O_CREAT;
    case PositionedFile::Mode::kWriteAnew:
      break;
  }
  return O_WRONLY | O_CREAT | O_TRUNC;
}

}  // namespace

struct PositionedFile::System {
  int fd = -1;
};

PositionedFile::PositionedFile(const std::string& path, Mode mode, const char* what)
    : path_(path), system_(std::make_unique<System>()) {
  system_->fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0644);
  if (system_->fd < 0) Fail(what, path, errno);
}

PositionedFile::~PositionedFile() {
  if (system_->fd >= 0) ::close(system_->fd);
}

void PositionedFile::WriteAt(const std::string& bytes, std::int64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(system_->fd, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("write", path_, errno);
    done += static_cast<std::size_t>(n);
  }
}

// The result keeps the full length, zeros standing for what lies past the end: 10 bytes at offset
// 95 of a 100-byte file give 5 bytes and 5 zeros.
std::string PositionedFile::ReadAt(std::size_t length, std::int64_t offset) {
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(system_->fd, bytes.data() + done, length - done,
                        static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("read", path_, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

void PositionedFile::Close() {
  int fd = system_->fd;
  // Cleared before the close, so that the destructor does not close the same number again, even
  // when Fail throws.
  system_->fd = -1;
  if (::close(fd) != 0) Fail("write", path_, errno);
}

}  // namespace zota
