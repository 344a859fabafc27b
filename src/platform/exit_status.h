// How a run of one of ZOTA's programs ends, as the batch step or script that ran it sees it.
#ifndef ZOTA_PLATFORM_EXIT_STATUS_H_
#define ZOTA_PLATFORM_EXIT_STATUS_H_

namespace zota {

// Not an enum class: a status is the int a main returns, and the runs hand it up as one.
enum ExitStatus : int {
  // Every normal end, "Nothing to do!" and "User data not found!" included.
  kExitDone = 0,
  // A command line refused: what is wrong and the usage on standard error, nothing done.
  kExitBadCommandLine = 2,
  // After a failure, its report shown.
  kExitFailed = 255,
  // A run that a signal ended part-way: to the batch step, a run that failed.
  kExitInterrupted = kExitFailed,
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_EXIT_STATUS_H_
