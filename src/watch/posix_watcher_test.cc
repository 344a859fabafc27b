// zota-watch's loop on Linux: inotify refusing, at start and later.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix_watch_calls.h"
#include "testing/counting_file_system.h"
#include "testing/watcher_process.h"
#include "testing/watcher_thread.h"
#include "testing/zota_fixture.h"
#include "watch/watch_options.h"
#include "watch/watcher.h"

namespace zota {
namespace {

using std::chrono::steady_clock;

constexpr char kStamp[] = "1995-12-21 13:05:30";

// The file layer of a watcher's run that tells when the run has found a directory missing by
// listing it, so that a test can bring it back only once the watcher has seen it gone.
class SeeingAMissingDirectory : public CountingFileSystem {
 public:
  SeeingAMissingDirectory(FileSystem& base, std::string directory)
      : CountingFileSystem(base), directory_(std::move(directory)) {}

  std::vector<std::string> ListMatches(const std::string& directory, std::string_view pattern,
                                       Links links) override {
    try {
      return CountingFileSystem::ListMatches(directory, pattern, links);
    } catch (const Failure&) {
      if (directory == directory_) seen_ = true;
      throw;
    }
  }
  bool seen() const { return seen_; }

 private:
  const std::string directory_;
  std::atomic<bool> seen_{false};
};

class PosixWatcherTest : public ZotaFixture {
 protected:
  PosixWatcherTest() {
    board_.SetConferences({"General"});
    board_.SetUsers({"Ann"});
    board_.SetLastRead(1, {5});
    WriteOwn("ZOTADATE", " 35000 \r\n");
    watching_.settle_seconds = 0.01;
  }
  std::string WatchingLine() const {
    return std::string(kStamp) + " watching " + board_.last_read_dir() + " for SFMSGnn.LMR and " +
           board_.conference_dir() + " for SFMCONF.DAT, settle time 0.01 s\n";
  }
  // User 1's tally once the watcher has written it; empty when it has not within a while.
  std::string AwaitTally() const {
    WatcherProcess::WaitUntil([&] { return OwnExists("ZOTA1.DAT"); }, std::chrono::seconds(8));
    return OwnExists("ZOTA1.DAT") ? ReadOwn("ZOTA1.DAT") : "";
  }

  WatchOptions watching_;
};

TEST_F(PosixWatcherTest, InotifyRefusingAtStartEndsItBeforeItSaysItWatches) {
  const std::string watch = "zota-watch: cannot watch " + board_.last_read_dir() + ": ";
  struct Case {
    int init_error;
    int watch_error;
    std::string err;
  } cases[] = {
      {0, ENOSPC,
       watch + "no inotify watch is left for this user (raise fs.inotify.max_user_watches)\n"},
      {0, ENOMEM,
       watch + "the kernel refused another inotify watch (out of memory, or "
               "fs.inotify.max_user_watches reached)\n"},
      {0, EACCES, watch + "Permission denied: this user may not read it\n"},
      {EMFILE, 0,
       "zota-watch: cannot start inotify: no inotify instance is left for this user (raise "
       "fs.inotify.max_user_instances)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    InotifyCalls inotify;
    if (c.init_error != 0) {
      inotify.init = [&c](int) {
        errno = c.init_error;
        return -1;
      };
    }
    if (c.watch_error != 0) {
      inotify.add_watch = [&c](int, const char*, std::uint32_t) {
        errno = c.watch_error;
        return -1;
      };
    }
    WatcherThread watcher([&](std::ostream& out, std::ostream& err) {
      return RunWatcher(context_, watching_, out, err, &inotify);
    });
    EXPECT_EQ(watcher.Join(), 255);
    EXPECT_EQ(watcher.err(), c.err);
    EXPECT_EQ(watcher.out(), "");
    EXPECT_FALSE(OwnExists("ZOTA1.DAT"));
  }
}

// The drive comes back, but the user is out of watches for a while.
TEST_F(PosixWatcherTest, InotifyRefusingLaterIsSaidOnceAndTriedLessOften) {
  const std::string lmr = board_.last_read_dir();
  std::filesystem::rename(lmr, lmr + ".away");
  std::atomic<int> calls = 0;
  std::vector<steady_clock::time_point> times;  // read once the watcher has ended
  InotifyCalls inotify;
  // The conference directory first; then the last-read directory, refused twice.
  inotify.add_watch = [&](int fd, const char* path, std::uint32_t mask) {
    times.push_back(steady_clock::now());
    int call = ++calls;
    if (call == 2 || call == 3) {
      errno = ENOSPC;
      return -1;
    }
    return inotify_add_watch(fd, path, mask);
  };
  SeeingAMissingDirectory files(files_, lmr);
  RunContext context{files, screen_, keyboard_, clock_, threads_, caller_dir_};
  WatcherThread watcher([&](std::ostream& out, std::ostream& err) {
    return RunWatcher(context, watching_, out, err, &inotify);
  });
  // Back once the start-up catch-up has found it missing.
  ASSERT_TRUE(WatcherProcess::WaitUntil([&] { return files.seen(); }));
  std::filesystem::rename(lmr + ".away", lmr);
  EXPECT_EQ(AwaitTally(), "1: 5 ; 5 \r\n");
  EXPECT_EQ(watcher.Stop(), 0);

  EXPECT_EQ(watcher.err(),
            "zota-watch: the last-read directory " + lmr + " is not there; waiting for it\n" +
                "zota-watch: cannot watch " + lmr +
                ": no inotify watch is left for this user (raise fs.inotify.max_user_watches); "
                "trying again, less often each time, up to once a minute\n"
                "zota-watch: the board's directories are watched now\n"
                "zota-watch: the board's files are there again; counting goes on\n");
  EXPECT_EQ(watcher.out(), WatchingLine() + kStamp + " replaced 1 tally: user 1\n");
  ASSERT_EQ(times.size(), 4u);
  EXPECT_GE(times[2] - times[1], std::chrono::seconds(1));
  EXPECT_GE(times[3] - times[2], std::chrono::seconds(2));
}

}  // namespace
}  // namespace zota
