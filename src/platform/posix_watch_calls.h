// The inotify calls the kernel may refuse, as the seam of DirectoryChanges on Linux: a test
// hands in calls that refuse as a system out of watches does.
#ifndef ZOTA_PLATFORM_POSIX_WATCH_CALLS_H_
#define ZOTA_PLATFORM_POSIX_WATCH_CALLS_H_

#include <cstdint>
#include <functional>

#include "platform/directory_changes.h"

namespace zota {

// Each returns -1 with errno set when refused.
struct WatchCalls {
  WatchCalls();  // the system's own
  std::function<int(int flags)> init;
  std::function<int(int fd, const char* path, std::uint32_t mask)> add_watch;
};

using InotifyCalls = WatchCalls;
using InotifyRefused = WatchRefused;

}  // namespace zota

#endif  // ZOTA_PLATFORM_POSIX_WATCH_CALLS_H_
