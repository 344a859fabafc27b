// The watch on Linux: what inotify tells of the board's doings, and its refusals.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/posix_watch_calls.h"
#include "testing/temp_dir.h"
#include "watch/directory_watch.h"

namespace zota {
namespace {

// A user out of watches is told from a directory not there, told what to raise, and asked less
// and less often.
TEST(DirectoryWatchTest, TellsARefusalFromAMissingDirectoryAndTriesLessOftenAfterEach) {
  TempDir temp;
  const std::string lmr = temp.MakeDirectory("msgs");
  const std::string conf = temp.MakeDirectory("conf");
  int refuse_with = 0;
  int calls = 0;
  InotifyCalls inotify;
  inotify.add_watch = [&](int fd, const char* path, std::uint32_t mask) {
    ++calls;
    if (refuse_with == 0) return inotify_add_watch(fd, path, mask);
    errno = refuse_with;
    return -1;
  };
  struct Case {
    int error;
    std::string line;
  } cases[] = {
      {ENOSPC, "cannot watch " + lmr +
                   ": no inotify watch is left for this user (raise fs.inotify.max_user_watches)"},
      {ENOMEM, "cannot watch " + lmr +
                   ": the kernel refused another inotify watch (out of memory, or "
                   "fs.inotify.max_user_watches reached)"},
      {EACCES, "cannot watch " + lmr + ": Permission denied: this user may not read it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    DirectoryWatch watch(&inotify);
    refuse_with = c.error;
    watch.Watch(lmr, conf);
    ASSERT_NE(watch.refusal(), nullptr);
    EXPECT_EQ(watch.refusal()->line(), c.line);
    EXPECT_FALSE(watch.complete());
  }

  DirectoryWatch watch(&inotify);
  refuse_with = ENOSPC;
  watch.Watch(lmr, conf);
  std::vector<int> waits = {watch.retry_seconds()};
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(watch.Rewatch());
    waits.push_back(watch.retry_seconds());
  }
  EXPECT_EQ(waits, (std::vector<int>{1, 2, 4, 8, 16, 32, 60, 60}));
  refuse_with = 0;
  EXPECT_TRUE(watch.Rewatch());
  EXPECT_EQ(watch.refusal(), nullptr);
  EXPECT_EQ(watch.retry_seconds(), 1);

  // Not there: no call is made, nothing is refused, and it is looked for every second.
  calls = 0;
  refuse_with = ENOSPC;
  watch.Watch(lmr + "/gone", conf + "/gone");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(watch.refusal(), nullptr);
  EXPECT_EQ(watch.retry_seconds(), 1);

  InotifyCalls no_instance;
  no_instance.init = [](int) {
    errno = EMFILE;
    return -1;
  };
  try {
    DirectoryWatch refused(&no_instance);
    ADD_FAILURE() << "inotify started";
  } catch (const InotifyRefused& refusal) {
    EXPECT_EQ(refusal.line(),
              "cannot start inotify: no inotify instance is left for this user (raise "
              "fs.inotify.max_user_instances)");
  }
}

}  // namespace
}  // namespace zota
