// SIGTERM, SIGINT and SIGHUP taken as events on a descriptor, so that a signal never cuts a
// catch-up short: it is seen only when the watcher next waits.
#ifndef ZOTA_WATCH_WATCH_SIGNALS_H_
#define ZOTA_WATCH_WATCH_SIGNALS_H_

namespace zota {

struct SignalsSeen {
  bool stop = false;    // SIGTERM or SIGINT
  bool reload = false;  // SIGHUP
};

class WatchSignals {
 public:
  // Blocks the three signals for the process and opens the descriptor; Failure when the OS
  // refuses.
  WatchSignals();
  ~WatchSignals();
  WatchSignals(const WatchSignals&) = delete;
  WatchSignals& operator=(const WatchSignals&) = delete;

  int fd() const { return fd_; }
  // The signals that came since the last call, without waiting.
  SignalsSeen Read();

 private:
  int fd_ = -1;
};

}  // namespace zota

#endif  // ZOTA_WATCH_WATCH_SIGNALS_H_
