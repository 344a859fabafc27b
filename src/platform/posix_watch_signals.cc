/*
 * Takes signals through a descriptor instead of handlers. The constructor blocks the three signals
 * and opens a signalfd on the same set; Read then drains whatever is pending into the stop and
 * reload flags.
 */
#include "platform/posix_watch_signals.h"

#include <errno.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/posix_errors.h"
#include "platform/watch_signals.h"

namespace zota {

namespace {

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

std::string_view WatchSignalsHelp() {
  return "SIGTERM and SIGINT end it after the catch-up in progress or pending; SIGHUP\n"
         "reads ZOTA.CFG again.\n";
}

WatchSignals::WatchSignals() : system_(std::make_unique<System>()) {
  sigset_t set = WatchedSignals();
  // Blocking comes first: an unblocked signal would take its default action and end the process
  // instead of waiting in the descriptor.
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) throw Failure(FailureCodeForErrno(errno));
  system_->fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (system_->fd < 0) throw Failure(FailureCodeForErrno(errno));
}

// The signals stay blocked: one that came after the last Read must not end the process
// otherwise than the watcher ends it.
WatchSignals::~WatchSignals() { close(system_->fd); }

SignalsSeen WatchSignals::Read() {
  SignalsSeen seen;
  signalfd_siginfo info;
  while (true) {
    ssize_t got = read(system_->fd, &info, sizeof info);
    if (got < 0 && errno == EINTR) continue;
    // The descriptor does not block, so an empty queue ends the loop here; one Read may set both
    // flags.
    if (got != static_cast<ssize_t>(sizeof info)) break;
    if (info.ssi_signo == SIGHUP) {
      seen.reload = true;
    } else {
      seen.stop = true;
    }
  }
  return seen;
}

}  // namespace zota
