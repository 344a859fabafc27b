// The one mapping from Windows error codes to failure codes, for every Win32 call the program
// makes.
#ifndef ZOTA_PLATFORM_WINDOWS_ERRORS_H_
#define ZOTA_PLATFORM_WINDOWS_ERRORS_H_

#include <string>

namespace zota {

// The failure code for a Windows error code (GetLastError).
int FailureCodeForWindowsError(unsigned long error);

namespace windows {

// Raises the Failure for `error`, naming `name` as the caller gave it.
[[noreturn]] void Fail(unsigned long error, const std::string& name);
// The same for the error of the call that just failed.
[[noreturn]] void FailLast(const std::string& name);

}  // namespace windows
}  // namespace zota

#endif  // ZOTA_PLATFORM_WINDOWS_ERRORS_H_
