// The locks that keep runs on different nodes from meeting in the tally store. Both are on one
// fixed file, ZOTA.LCK in the caller directory, never renamed or deleted.
//
// The run lock (bytes 0 and 1): log-offs and zota-watch's catch-ups hold it shared, setup,
// reset, the all-callers tally and the restoring of set-aside tallies' names exclusive. The
// read-only reports read without it.
//
// The user locks (byte 2 + u for user u): whoever reads, merges and replaces one user's tally
// under the shared run lock holds that user's byte alone, from reading the old tally and the
// board's pointers to the rename that puts the new one in place, so that two runs for the same
// user (a user on two nodes, the sysop's /O<n>, the watcher) follow one another and the second
// finds the first's result. They are taken only after the run lock, and nothing that holds one
// waits for the run lock: an exclusive run waiting for the run lock keeps later shared ones out,
// so that order is what keeps the two from ever waiting on each other.
#ifndef ZOTA_STORE_RUN_LOCK_H_
#define ZOTA_STORE_RUN_LOCK_H_

#include <cstdint>
#include <memory>

#include "context/run_context.h"
#include "platform/file_system.h"

namespace zota {

// Takes the run lock, waiting at most context.lock_wait_ms for it. A run that has to wait says
// so first ("Waiting for another ZOTA run to finish...", through context.TellLockWait: on the
// screen unless the program hands its own notice). When the time runs out it says so as well
// and raises Failure 70 (kPermissionDenied) naming ZOTA.LCK: the run has done nothing yet.
std::unique_ptr<FileLock> TakeRunLock(RunContext& context, LockMode mode);

// Takes user `user`'s lock, waiting and failing as TakeRunLock does. Only for a
// run that holds the run lock shared.
std::unique_ptr<FileLock> TakeUserLock(RunContext& context, std::int16_t user);

// Takes every user's lock in one step, waiting and failing as TakeRunLock does. Only for a run
// that holds the run lock shared.
std::unique_ptr<FileLock> TakeAllUsersLock(RunContext& context);

}  // namespace zota

#endif  // ZOTA_STORE_RUN_LOCK_H_
