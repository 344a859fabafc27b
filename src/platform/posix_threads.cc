// The POSIX side of the threads: the waiting word on the C++ library's atomic wait (a futex on
// Linux), and the fork handler that tells a forked child.
#include <pthread.h>
#include <signal.h>

#include "platform/threads.h"

namespace zota {

namespace {

std::atomic<bool> forked_child{false};

}  // namespace

namespace threads_internal {

bool InForkedChild() {
  static const bool registered = [] {
    return pthread_atfork(nullptr, nullptr,
                          [] { forked_child.store(true, std::memory_order_relaxed); }) == 0;
  }();
  (void)registered;
  return forked_child.load(std::memory_order_relaxed);
}

void LeaveEndingSignalsToTheRun() {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}

}  // namespace threads_internal

void WakeWord::Wait(std::uint32_t seen) { word_.wait(seen); }

void WakeWord::WakeOne() {
  word_.fetch_add(1);
  word_.notify_one();
}

void WakeWord::WakeAll() {
  word_.fetch_add(1);
  word_.notify_all();
}

}  // namespace zota
