// The failure code for an errno value: what a call of the C library (or a POSIX call) that set
// errno failed with, on every system.
#ifndef ZOTA_PLATFORM_ERRNO_FAILURE_H_
#define ZOTA_PLATFORM_ERRNO_FAILURE_H_

namespace zota {

int FailureCodeForErrno(int error);

}  // namespace zota

#endif  // ZOTA_PLATFORM_ERRNO_FAILURE_H_
