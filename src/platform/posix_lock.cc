#include "platform/posix_lock.h"

#include <errno.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

#include "platform/failure.h"
#include "platform/posix_errors.h"
#include "platform/posix_io.h"
#include "platform/posix_open.h"

namespace zota::posix {

namespace {

constexpr auto kLockPollInterval = std::chrono::milliseconds(5);

// The two bytes of a lock file that LockStore locks; the file itself stays empty.
constexpr off_t kGateByte = 0;
constexpr off_t kStoreByte = 1;

class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(Descriptor fd) : fd_(std::move(fd)) {}

 private:
  Descriptor fd_;  // closing it releases the lock
};

// A description of its own for each lock: closing it drops that lock alone, whatever else the
// run holds.
Descriptor OpenLockFile(const std::string& name) {
  return OpenTarget(name, O_RDWR | O_CREAT | O_NOFOLLOW, Spellings::kCommon);
}

// Locks `count` bytes from `first`, asking again every few milliseconds while another holds
// them. False when the deadline passed first.
bool LockRangeOf(int fd, off_t first, off_t count, short type,
                 std::chrono::steady_clock::time_point deadline, const std::string& name) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = first;
  lock.l_len = count;
  while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) Fail(errno, name);
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kLockPollInterval, deadline - now));
  }
  return true;
}

void UnlockByte(int fd, off_t byte, const std::string& name) {
  struct flock lock = {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) Fail(errno, name);
}

std::chrono::steady_clock::time_point DeadlineIn(int timeout_ms) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
}

}  // namespace

std::unique_ptr<FileLock> LockStore(const std::string& name, LockMode mode, int timeout_ms) {
  Descriptor fd = OpenLockFile(name);
  auto deadline = DeadlineIn(timeout_ms);
  short type = mode == LockMode::kShared ? F_RDLCK : F_WRLCK;
  // Whoever waits for the store byte holds the gate byte meanwhile: an exclusive lock keeps it,
  // so that shared ones asked for after it wait behind it instead of keeping it out for as long
  // as they overlap one another; a shared lock lets it go once in.
  if (!LockRangeOf(fd.get(), kGateByte, 1, type, deadline, name)) return nullptr;
  if (!LockRangeOf(fd.get(), kStoreByte, 1, type, deadline, name)) return nullptr;
  if (mode == LockMode::kShared) UnlockByte(fd.get(), kGateByte, name);
  return std::make_unique<PosixFileLock>(std::move(fd));
}

std::unique_ptr<FileLock> LockBytes(const std::string& name, std::uint64_t first,
                                    std::uint64_t count, int timeout_ms) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  if (count == 0 || first > kLargest || count > kLargest - first) {
    throw Failure(kIllegalFunctionCall, name);
  }
  Descriptor fd = OpenLockFile(name);
  auto deadline = DeadlineIn(timeout_ms);
  if (!LockRangeOf(fd.get(), static_cast<off_t>(first), static_cast<off_t>(count), F_WRLCK,
                   deadline, name)) {
    return nullptr;
  }
  return std::make_unique<PosixFileLock>(std::move(fd));
}

}  // namespace zota::posix
