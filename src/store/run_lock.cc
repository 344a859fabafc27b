#include "store/run_lock.h"

#include <functional>
#include <string>

#include "platform/failure.h"
#include "store/own_files.h"

namespace zota {

namespace {

// The byte of user 1; the run lock has the bytes before it.
constexpr std::uint64_t kFirstUserByte = 3;
constexpr std::uint64_t kUsers = INT16_MAX;

// Tries `take` at once, then once more waiting the run's lock time, saying so on the way.
std::unique_ptr<FileLock> TakeWaiting(RunContext& context,
                                      const std::function<std::unique_ptr<FileLock>(int)>& take) {
  std::unique_ptr<FileLock> lock = take(0);
  if (lock != nullptr) return lock;

  context.TellLockWait("Waiting for another ZOTA run to finish...");
  lock = take(context.lock_wait_ms);
  if (lock != nullptr) return lock;
  context.TellLockWait("The other ZOTA run did not finish in time.");
  throw Failure(kPermissionDenied, context.OwnFile(kLockFile));
}

}  // namespace

std::unique_ptr<FileLock> TakeRunLock(RunContext& context, LockMode mode) {
  const std::string name = context.OwnFile(kLockFile);
  return TakeWaiting(context,
                     [&](int timeout_ms) { return context.files.Lock(name, mode, timeout_ms); });
}

std::unique_ptr<FileLock> TakeUserLock(RunContext& context, std::int16_t user) {
  const std::string name = context.OwnFile(kLockFile);
  // A number of 0 or below has no tally a catch-up keeps, but a log-off still tries it (and logs
  // the failure of its conference steps): it gets a byte past those of the real users.
  const std::int64_t offset = user >= 1 ? user - 1 : std::int64_t{kUsers} - user;
  const std::uint64_t byte = kFirstUserByte + static_cast<std::uint64_t>(offset);
  return TakeWaiting(
      context, [&](int timeout_ms) { return context.files.LockRange(name, byte, 1, timeout_ms); });
}

std::unique_ptr<FileLock> TakeAllUsersLock(RunContext& context) {
  const std::string name = context.OwnFile(kLockFile);
  return TakeWaiting(context, [&](int timeout_ms) {
    return context.files.LockRange(name, kFirstUserByte, kUsers, timeout_ms);
  });
}

}  // namespace zota
