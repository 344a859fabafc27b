// The run lock: what keeps runs on different nodes from meeting in the tally store. It is one
// fixed file, ZOTA.LCK in the caller directory, never renamed or deleted. Log-offs hold it
// shared, since each touches only its own user's files; setup, reset, the all-callers tally and
// the restoring of leftover temporary names hold it exclusive. The read-only reports read
// without it.
#ifndef ZOTA_STORE_RUN_LOCK_H_
#define ZOTA_STORE_RUN_LOCK_H_

#include <memory>

#include "context/run_context.h"
#include "platform/file_system.h"

namespace zota {

// Takes the run lock, waiting at most context.lock_wait_ms for it. A run that has to wait says
// so first ("Waiting for another ZOTA run to finish...", through context.TellLockWait: on the
// screen unless the program hands its own notice). When the time runs out it says so as well
// and raises Failure 70 (kPermissionDenied) naming ZOTA.LCK: the run has done nothing yet.
std::unique_ptr<FileLock> TakeRunLock(RunContext& context, LockMode mode);

}  // namespace zota

#endif  // ZOTA_STORE_RUN_LOCK_H_
