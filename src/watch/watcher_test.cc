#include "watch/watcher.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "testing/counting_file_system.h"
#include "testing/watcher_process.h"
#include "testing/zota_fixture.h"
#include "watch/watch_options.h"

namespace zota {
namespace {

using std::chrono::steady_clock;

constexpr char kStamp[] = "1995-12-21 13:05:30";

// The watching loop as zota-watch runs it, on a thread of its own, ended by SIGINT as Ctrl-C
// ends it. The signals are blocked before the thread starts, so that one sent
// early waits for the watcher to take it.
class WatcherThread {
 public:
  WatcherThread(RunContext& context, const WatchOptions& options, InotifyCalls inotify = {}) {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    thread_ = std::thread([this, &context, options, inotify = std::move(inotify)]() mutable {
      exit_code_ = RunWatcher(context, options, out_, err_, std::move(inotify));
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  ~WatcherThread() {
    if (thread_.joinable()) Stop();
  }

  int Stop() {
    pthread_kill(thread_.native_handle(), SIGINT);
    return Join();
  }
  int Join() {
    thread_.join();
    return exit_code_;
  }
  // What it wrote, once it has ended.
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

 private:
  std::ostringstream out_;
  std::ostringstream err_;
  int exit_code_ = -1;
  std::thread thread_;
};

// The file layer of a board that gives out for a while: the run lock held by another run for
// the first `refused_locks` tries, and the first working tally refused as on a full disk.
class FailingForAWhile : public CountingFileSystem {
 public:
  FailingForAWhile(FileSystem& base, int refused_locks, bool disk_full)
      : CountingFileSystem(base), refused_locks_(refused_locks), disk_full_(disk_full) {}

  std::unique_ptr<FileLock> Lock(const std::string& name, LockMode mode, int timeout_ms) override {
    if (refused_locks_ > 0) {
      --refused_locks_;
      return nullptr;
    }
    return CountingFileSystem::Lock(name, mode, timeout_ms);
  }
  std::unique_ptr<WritableFile> CreateNewFile(const std::string& name) override {
    if (disk_full_) {
      disk_full_ = false;
      throw Failure(kDiskFull, name);
    }
    return CountingFileSystem::CreateNewFile(name);
  }
  std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                  const std::string& replaced) override {
    if (disk_full_) {
      disk_full_ = false;
      throw Failure(kDiskFull, name);
    }
    return CountingFileSystem::CreateReplacement(name, replaced);
  }

 private:
  int refused_locks_;
  bool disk_full_;
};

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

class WatcherTest : public ZotaFixture {
 protected:
  WatcherTest() {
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

// Its screen is never shown: the waiting goes to standard error with its other messages.
TEST_F(WatcherTest, ACatchUpThatWaitsForTheRunLockSaysSoOnStandardError) {
  std::unique_ptr<FileLock> other =
      files_.Lock(context_.OwnFile("ZOTA.LCK"), LockMode::kExclusive, 0);
  ASSERT_NE(other, nullptr);
  context_.lock_wait_ms = 50;
  WatchOptions options;
  options.once = true;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunWatcher(context_, options, out, err), 255);
  EXPECT_EQ(err.str(),
            "zota-watch: Waiting for another ZOTA run to finish...\n"
            "zota-watch: The other ZOTA run did not finish in time.\n"
            "zota-watch: Permission denied: " +
                caller_dir_ + "\\ZOTA.LCK\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Row(1), "");
  EXPECT_FALSE(OwnExists("ZOTA1.DAT"));

  other.reset();
  EXPECT_EQ(RunWatcher(context_, options, out, err), 0);
  EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "1: 5 ; 5 \r\n");
}

// Work a catch-up could not do is done after the settle time, though the board does not change.
TEST_F(WatcherTest, AFailedCatchUpIsTriedAgainAfterTheSettleTime) {
  struct Case {
    const char* what;
    int refused_locks;
    bool disk_full;
    std::string err;
  } cases[] = {
      {"a user's tally on a full disk", 0, true,
       "zota-watch: Disk full: " + caller_dir_ + "\\ZOTA1.WRK\n"},
      {"the run lock held past the wait", 2, false,
       "zota-watch: Waiting for another ZOTA run to finish...\n"
       "zota-watch: The other ZOTA run did not finish in time.\n"
       "zota-watch: Permission denied: " +
           caller_dir_ + "\\ZOTA.LCK\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(caller_dir_ + "/ZOTA1.DAT");
    FailingForAWhile files(files_, c.refused_locks, c.disk_full);
    RunContext context{files, screen_, keyboard_, clock_, threads_, caller_dir_};
    WatcherThread watcher(context, watching_);
    EXPECT_EQ(AwaitTally(), "1: 5 ; 5 \r\n");
    EXPECT_EQ(watcher.Stop(), 0);
    EXPECT_EQ(watcher.out(), WatchingLine() + kStamp + " replaced 1 tally: user 1\n");
    EXPECT_EQ(watcher.err(), c.err);
  }
}

TEST_F(WatcherTest, InotifyRefusingAtStartEndsItBeforeItSaysItWatches) {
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
    WatcherThread watcher(context_, watching_, inotify);
    EXPECT_EQ(watcher.Join(), 255);
    EXPECT_EQ(watcher.err(), c.err);
    EXPECT_EQ(watcher.out(), "");
    EXPECT_FALSE(OwnExists("ZOTA1.DAT"));
  }
}

// The drive comes back, but the user is out of watches for a while.
TEST_F(WatcherTest, InotifyRefusingLaterIsSaidOnceAndTriedLessOften) {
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
  WatcherThread watcher(context, watching_, inotify);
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
