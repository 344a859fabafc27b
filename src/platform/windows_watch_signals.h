// WatchSignals on Windows: the event the console control handler sets, which the watcher's
// wait includes; and the handler itself, for a test to call as the console would.
#ifndef ZOTA_PLATFORM_WINDOWS_WATCH_SIGNALS_H_
#define ZOTA_PLATFORM_WINDOWS_WATCH_SIGNALS_H_

#include "platform/watch_signals.h"

namespace zota {

struct WatchSignals::System {
  void* event = nullptr;  // a HANDLE, set while a stop is unread
};

// What the console control handler does with the event `type` (CTRL_C_EVENT, ...); returns
// whether it took it. Closing, log-off and shut-down never return: the process ends first.
bool DeliverConsoleControl(unsigned long type);

}  // namespace zota

#endif  // ZOTA_PLATFORM_WINDOWS_WATCH_SIGNALS_H_
