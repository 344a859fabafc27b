// What stops zota-watch, and on Linux what makes it read ZOTA.CFG again, taken as events, so
// that a signal never cuts a catch-up short: it is seen only when the watcher next waits. On
// Linux SIGTERM and SIGINT stop it and SIGHUP reloads; on Windows Ctrl-C, Ctrl-Break and a
// console closed, a log-off or a shut-down stop it (the last three are held back until the
// process ends, so that the pending catch-up runs first).
#ifndef ZOTA_PLATFORM_WATCH_SIGNALS_H_
#define ZOTA_PLATFORM_WATCH_SIGNALS_H_

#include <memory>
#include <string_view>

namespace zota {

struct SignalsSeen {
  bool stop = false;    // SIGTERM or SIGINT; Ctrl-C, Ctrl-Break or a console closing
  bool reload = false;  // SIGHUP
};

// The lines of zota-watch's --help that say what these signals do here.
std::string_view WatchSignalsHelp();

class WatchSignals {
 public:
  struct System;  // each twin's own

  // Takes the signals over from their default ends; Failure when the system refuses.
  WatchSignals();
  ~WatchSignals();
  WatchSignals(const WatchSignals&) = delete;
  WatchSignals& operator=(const WatchSignals&) = delete;

  // The signals that came since the last call, without waiting.
  SignalsSeen Read();

  System& system() { return *system_; }

 private:
  std::unique_ptr<System> system_;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_WATCH_SIGNALS_H_
