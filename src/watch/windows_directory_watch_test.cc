// The watch on Windows: what ReadDirectoryChangesW tells of the board's doings, an overflow,
// a directory removed, and its refusals.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/watch_signals.h"
#include "platform/windows_watch_calls.h"
#include "testing/temp_dir.h"
#include "watch/directory_watch.h"
#include "watch/directory_watch_testing.h"

namespace zota {
namespace {

// Wine keeps a removed directory while a handle to it is open, so the removal is never seen
// there; Windows ends the pending read (access denied) and marks the directory for removal.
TEST(WindowsDirectoryWatchTest, ADirectoryRemovedIsGone) {
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
    GTEST_SKIP() << "wine keeps a removed directory until its last handle is closed";
  }
  TempDir temp;
  std::string lmr = temp.MakeDirectory("msgs");
  std::string conf = temp.MakeDirectory("conf");
  DirectoryWatch watch;
  watch.Watch(lmr, conf);
  ASSERT_TRUE(watch.complete());
  std::filesystem::remove_all(lmr);
  DirectoryEvents events = EventsUntil(watch, [](const DirectoryEvents& e) { return e.gone; });
  EXPECT_TRUE(events.gone);
  EXPECT_FALSE(watch.complete());
  // Let go of, it is removed indeed and can be made again.
  std::filesystem::create_directories(lmr);
  EXPECT_TRUE(watch.Rewatch());
}

// A read whose buffer cannot hold the notices comes back empty: anything may have changed.
TEST(WindowsDirectoryWatchTest, AnOverflowIsLost) {
  TempDir temp;
  std::string lmr = temp.MakeDirectory("msgs");
  WatchCalls small;
  const WatchCalls system;
  small.read_changes = [&](void* directory, void* buffer, unsigned long, void* overlapped) {
    return system.read_changes(directory, buffer, 16, overlapped);
  };
  DirectoryWatch watch(&small);
  watch.Watch(lmr, lmr);
  ASSERT_TRUE(watch.complete());
  WriteNativeFile(lmr + "/SFMSG03.LMR", "abcd");
  DirectoryEvents events = EventsUntil(watch, [](const DirectoryEvents& e) { return e.any(); });
  EXPECT_TRUE(events.lost);
  EXPECT_FALSE(events.gone);
  EXPECT_TRUE(watch.complete());
}

TEST(WindowsDirectoryWatchTest, TellsARefusalFromAMissingDirectory) {
  TempDir temp;
  const std::string lmr = temp.MakeDirectory("msgs");
  const WatchCalls system;
  // The system's own text stands between the two, in the system's language.
  struct Case {
    bool at_open;
    DWORD error;
    std::string start;
    std::string end;
  } cases[] = {
      {true, ERROR_ACCESS_DENIED,
       "cannot watch " + lmr + ": Permission denied: this user may not read it", ""},
      {false, ERROR_INVALID_FUNCTION,
       "cannot watch " + lmr + ": ReadDirectoryChangesW refused: ", ", error 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    WatchCalls refusing;
    if (c.at_open) {
      refusing.open_directory = [&c](const wchar_t*) -> void* {
        SetLastError(c.error);
        return INVALID_HANDLE_VALUE;
      };
    } else {
      refusing.read_changes = [&c](void*, void*, unsigned long, void*) {
        SetLastError(c.error);
        return false;
      };
    }
    DirectoryWatch watch(&refusing);
    watch.Watch(lmr, lmr);
    ASSERT_NE(watch.refusal(), nullptr);
    const std::string& line = watch.refusal()->line();
    EXPECT_EQ(line.substr(0, c.start.size()), c.start);
    EXPECT_EQ(line.substr(line.size() - c.end.size()), c.end);
    EXPECT_GE(line.size(), c.start.size() + c.end.size());
    EXPECT_FALSE(watch.complete());
  }
  // Not there: waited for, not refused.
  DirectoryWatch watch;
  watch.Watch(lmr + "/gone", lmr + "/gone");
  EXPECT_EQ(watch.refusal(), nullptr);
  EXPECT_FALSE(watch.complete());
  WriteNativeFile(lmr + "/file", "a file, not a directory");
  watch.Watch(lmr + "/file", lmr);
  EXPECT_EQ(watch.refusal(), nullptr);
  EXPECT_FALSE(watch.complete());
}

}  // namespace
}  // namespace zota
