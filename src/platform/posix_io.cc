/*
 * Moves bytes through POSIX descriptors and turns a failed stat, read or write into Fail with its
 * errno. Both loops retry after EINTR and resume a partial transfer where it stopped. The value
 * kAtOffset picks read and write, which move the descriptor's offset, over pread and pwrite.
 */
#include "platform/posix_io.h"

#include <errno.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/posix_errors.h"

namespace zota::posix {

Descriptor::~Descriptor() {
  // Release and a move leave -1 behind, so a descriptor handed on is not closed twice.
  if (fd_ >= 0) close(fd_);
}

struct stat CheckFile(const Descriptor& fd, const std::string& name) {
  struct stat st;
  if (fstat(fd.get(), &st) != 0) Fail(errno, name);
  if (S_ISDIR(st.st_mode)) throw Failure(kPathFileAccessError, name);
  return st;
}

std::size_t ReadUpTo(int fd, char* buffer, std::size_t n, off_t position, ShortRead short_read,
                     const std::string& name) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = position == kAtOffset ? read(fd, buffer + done, n - done)
                                              : pread(fd, buffer + done, n - done,
                                                      position + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, name);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    if (short_read == ShortRead::kEnds) break;
  }
  return done;
}

void WriteAll(int fd, std::string_view data, off_t position, const std::string& name) {
  while (!data.empty()) {
    const ssize_t written = position == kAtOffset ? write(fd, data.data(), data.size())
                                                  : pwrite(fd, data.data(), data.size(), position);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) Fail(errno, name);
    // Nothing was taken, so data would not shrink and the loop would never end.
    if (written == 0) Fail(ENOSPC, name);
    data.remove_prefix(static_cast<std::size_t>(written));
    // Adding to kAtOffset would turn it into a real position: -1 plus 5 gives 4.
    if (position != kAtOffset) position += written;
  }
}

}  // namespace zota::posix
