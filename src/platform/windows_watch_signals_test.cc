#include "platform/windows_watch_signals.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "platform/directory_changes.h"
#include "platform/watch_signals.h"

namespace zota {
namespace {

// Ctrl-C and Ctrl-Break wake the watcher's wait and read as a stop, once; one that came before
// the watcher took the console's events over waits for it.
TEST(WindowsWatchSignalsTest, CtrlCAndCtrlBreakStopTheWait) {
  DirectoryChanges changes;
  for (DWORD type : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(DeliverConsoleControl(type));
    WatchSignals signals;
    const auto start = std::chrono::steady_clock::now();
    changes.Wait(signals, 10000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    SignalsSeen seen = signals.Read();
    EXPECT_TRUE(seen.stop);
    EXPECT_FALSE(seen.reload);
    EXPECT_FALSE(signals.Read().stop);
  }
  EXPECT_FALSE(DeliverConsoleControl(12345));
}

}  // namespace
}  // namespace zota
