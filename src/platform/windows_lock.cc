#include "platform/windows_lock.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/windows_errors.h"

namespace zota::windows {

namespace {

constexpr auto kLockPollInterval = std::chrono::milliseconds(5);

// The two bytes of a lock file that LockStore locks; the file itself stays empty, so that the
// system's locks, which keep other handles from the bytes they cover, keep nobody from data.
constexpr std::uint64_t kGateByte = 0;
constexpr std::uint64_t kStoreByte = 1;

OVERLAPPED At(std::uint64_t first) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(first);
  at.OffsetHigh = static_cast<DWORD>(first >> 32);
  return at;
}

// The ranges are unlocked before the handle is closed: Windows releases the locks of a closed
// handle only when it gets round to it, and the run that waits next should not wait for that.
class WindowsFileLock : public FileLock {
 public:
  struct Range {
    std::uint64_t first;
    std::uint64_t count;
  };
  WindowsFileLock(Handle file, std::vector<Range> ranges)
      : file_(std::move(file)), ranges_(std::move(ranges)) {}
  ~WindowsFileLock() override {
    for (const Range& range : ranges_) {
      OVERLAPPED at = At(range.first);
      UnlockFileEx(file_.get(), 0, static_cast<DWORD>(range.count),
                   static_cast<DWORD>(range.count >> 32), &at);
    }
  }
  WindowsFileLock(const WindowsFileLock&) = delete;
  WindowsFileLock& operator=(const WindowsFileLock&) = delete;

 private:
  Handle file_;
  std::vector<Range> ranges_;
};

// A handle of its own for each lock: closing it drops that lock alone, whatever else the run
// holds.
Handle OpenLockFile(const std::string& name) {
  return OpenOrCreate(name, Access::kReadWrite, Links::kRefuse);
}

void UnlockByte(const Handle& file, std::uint64_t byte, const std::string& name) {
  OVERLAPPED at = At(byte);
  if (!UnlockFileEx(file.get(), 0, 1, 0, &at)) FailLast(name);
}

std::chrono::steady_clock::time_point DeadlineIn(int timeout_ms) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
}

}  // namespace

bool LockRangeOf(const Handle& file, std::uint64_t first, std::uint64_t count, bool exclusive,
                 std::chrono::steady_clock::time_point deadline, const std::string& name) {
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  for (;;) {
    OVERLAPPED at = At(first);
    if (LockFileEx(file.get(), flags, 0, static_cast<DWORD>(count), static_cast<DWORD>(count >> 32),
                   &at)) {
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) Fail(error, name);
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kLockPollInterval, deadline - now));
  }
}

std::unique_ptr<FileLock> LockStore(const std::string& name, LockMode mode, int timeout_ms) {
  Handle file = OpenLockFile(name);
  auto deadline = DeadlineIn(timeout_ms);
  const bool exclusive = mode == LockMode::kExclusive;
  // Whoever waits for the store byte holds the gate byte meanwhile: an exclusive lock keeps it,
  // so that shared ones asked for after it wait behind it instead of keeping it out for as long
  // as they overlap one another; a shared lock lets it go once in.
  if (!LockRangeOf(file, kGateByte, 1, exclusive, deadline, name)) return nullptr;
  if (!LockRangeOf(file, kStoreByte, 1, exclusive, deadline, name)) return nullptr;
  if (!exclusive) {
    UnlockByte(file, kGateByte, name);
    return std::make_unique<WindowsFileLock>(std::move(file),
                                             std::vector<WindowsFileLock::Range>{{kStoreByte, 1}});
  }
  return std::make_unique<WindowsFileLock>(
      std::move(file), std::vector<WindowsFileLock::Range>{{kGateByte, 1}, {kStoreByte, 1}});
}

std::unique_ptr<FileLock> LockBytes(const std::string& name, std::uint64_t first,
                                    std::uint64_t count, int timeout_ms) {
  // The bounds of the POSIX twin, so that a range is the same on both.
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (count == 0 || first > kLargest || count > kLargest - first) {
    throw Failure(kIllegalFunctionCall, name);
  }
  Handle file = OpenLockFile(name);
  if (!LockRangeOf(file, first, count, true, DeadlineIn(timeout_ms), name)) return nullptr;
  return std::make_unique<WindowsFileLock>(std::move(file),
                                           std::vector<WindowsFileLock::Range>{{first, count}});
}

}  // namespace zota::windows
