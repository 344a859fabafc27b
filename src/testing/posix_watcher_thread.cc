#include <pthread.h>
#include <signal.h>

#include "testing/watcher_thread.h"

namespace zota {

// The signals are blocked before the thread starts, so that one sent early waits for the
// watcher to take it.
WatcherThread::WatcherThread(std::function<int(std::ostream& out, std::ostream& err)> run) {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &signals, &before);
  thread_ = std::thread([this, run = std::move(run)] { exit_code_ = run(out_, err_); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

WatcherThread::~WatcherThread() {
  if (thread_.joinable()) Stop();
}

int WatcherThread::Stop() {
  pthread_kill(thread_.native_handle(), SIGINT);
  return Join();
}

int WatcherThread::Join() {
  thread_.join();
  return exit_code_;
}

}  // namespace zota
