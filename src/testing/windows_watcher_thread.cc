#include <windows.h>

#include "platform/windows_watch_signals.h"
#include "testing/watcher_thread.h"

namespace zota {

WatcherThread::WatcherThread(std::function<int(std::ostream& out, std::ostream& err)> run)
    : thread_([this, run = std::move(run)] { exit_code_ = run(out_, err_); }) {}

WatcherThread::~WatcherThread() {
  if (thread_.joinable()) Stop();
}

// As the console calls the handler on Ctrl-C; a stop stays unread until the watcher reads it.
int WatcherThread::Stop() {
  DeliverConsoleControl(CTRL_C_EVENT);
  return Join();
}

int WatcherThread::Join() {
  thread_.join();
  return exit_code_;
}

}  // namespace zota
