#include "platform/windows_watch_signals.h"

#include <windows.h>

#include <atomic>

#include "platform/failure.h"
#include "platform/watch_signals.h"

namespace zota {

namespace {

// One handler for the process, as the console has one set of events for it. A stop stays
// unread until a WatchSignals reads it, as a blocked signal stays pending on Linux.
struct Stops {
  Stops() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  HANDLE event;
  std::atomic<bool> stop{false};
};

Stops& TheStops() {
  static Stops stops;
  return stops;
}

BOOL WINAPI OnConsoleControl(DWORD type) { return DeliverConsoleControl(type) ? TRUE : FALSE; }

}  // namespace

std::string_view WatchSignalsHelp() {
  return "Ctrl-C and Ctrl-Break end it after the catch-up in progress or pending, and so\n"
         "does closing its console window, a log-off or a shut-down, within the few\n"
         "seconds Windows allows. ZOTA.CFG is read again when it is started again.\n";
}

bool DeliverConsoleControl(unsigned long type) {
  Stops& stops = TheStops();
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      stops.stop = true;
      SetEvent(stops.event);
      return true;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      stops.stop = true;
      SetEvent(stops.event);
      // The process ends when this handler returns: held here, the watcher runs its pending
      // catch-up and returns from main, which ends the process, within the few seconds the
      // system gives a handler before it ends the process itself.
      Sleep(INFINITE);
      return true;
    default:
      return false;
  }
}

WatchSignals::WatchSignals() : system_(std::make_unique<System>()) {
  Stops& stops = TheStops();
  if (stops.event == nullptr) throw Failure(kOutOfMemory);
  static const bool handled = SetConsoleCtrlHandler(OnConsoleControl, TRUE) != 0;
  if (!handled) throw Failure(kPermissionDenied);
  system_->event = stops.event;
}

// The handler stays: a stop that comes after the last Read must not end the process otherwise
// than the watcher ends it.
WatchSignals::~WatchSignals() = default;

SignalsSeen WatchSignals::Read() {
  Stops& stops = TheStops();
  SignalsSeen seen;
  // Reset before the flag is taken: a stop between the two leaves the event set for the next
  // wait, never a stop unseen.
  ResetEvent(stops.event);
  seen.stop = stops.stop.exchange(false);
  return seen;
}

}  // namespace zota
