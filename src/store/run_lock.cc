/*
 * Tries for the lock once without waiting, so that an unhindered run shows no notice, and only
 * after that announces the wait and tries again for the time the context allows.
 */
#include "store/run_lock.h"

#include <string>

#include "platform/failure.h"
#include "store/own_files.h"

namespace zota {

std::unique_ptr<FileLock> TakeRunLock(RunContext& context, LockMode mode) {
  const std::string name = context.OwnFile(kLockFile);
  std::unique_ptr<FileLock> lock = context.files.Lock(name, mode, 0);
  if (lock != nullptr) return lock;

  context.TellLockWait("Waiting for another ZOTA run to finish...");
  lock = context.files.Lock(name, mode, context.lock_wait_ms);
  if (lock != nullptr) return lock;
  context.TellLockWait("The other ZOTA run did not finish in time.");
  throw Failure(kPermissionDenied, name);
}

}  // namespace zota
