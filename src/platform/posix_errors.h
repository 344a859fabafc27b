// The one mapping from errno to failure codes, for every POSIX call the program makes.
#ifndef ZOTA_PLATFORM_POSIX_ERRORS_H_
#define ZOTA_PLATFORM_POSIX_ERRORS_H_

#include <string>

#include "platform/errno_failure.h"

namespace zota {
namespace posix {

// Raises the Failure for `error`, naming `name` as the caller gave it.
[[noreturn]] void Fail(int error, const std::string& name);
// The same for an open with `flags` that failed: under O_NOFOLLOW, ELOOP is a symbolic link
// where the file should be (LinkRefused).
[[noreturn]] void FailOpen(int error, int flags, const std::string& name);

}  // namespace posix
}  // namespace zota

#endif  // ZOTA_PLATFORM_POSIX_ERRORS_H_
