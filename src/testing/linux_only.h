// Marks a test that needs what only Linux gives (a POSIX shell, tmux, fork, signals, the user
// nobody, ext4, strace): on Windows it skips and says why.
#ifndef ZOTA_TESTING_LINUX_ONLY_H_
#define ZOTA_TESTING_LINUX_ONLY_H_

#include <gtest/gtest.h>

namespace zota {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

}  // namespace zota

// The first statement of such a test: ZOTA_LINUX_ONLY("needs fork");
#define ZOTA_LINUX_ONLY(reason) \
  if (::zota::kOnWindows) GTEST_SKIP() << "Linux only: " << (reason)

#endif  // ZOTA_TESTING_LINUX_ONLY_H_
