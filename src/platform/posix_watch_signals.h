// WatchSignals on Linux: the signalfd the watcher's poll waits on.
#ifndef ZOTA_PLATFORM_POSIX_WATCH_SIGNALS_H_
#define ZOTA_PLATFORM_POSIX_WATCH_SIGNALS_H_

#include "platform/watch_signals.h"

namespace zota {

struct WatchSignals::System {
  int fd = -1;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_POSIX_WATCH_SIGNALS_H_
