#include "watch/watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "testing/counting_file_system.h"
#include "testing/watcher_thread.h"
#include "testing/zota_fixture.h"
#include "watch/watch_options.h"

namespace zota {
namespace {

constexpr char kStamp[] = "1995-12-21 13:05:30";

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
    WatcherThread::WaitUntil([&] { return OwnExists("ZOTA1.DAT"); }, std::chrono::seconds(8));
    return OwnExists("ZOTA1.DAT") ? ReadOwn("ZOTA1.DAT") : "";
  }

  WatchOptions watching_;
};

// Its screen is never shown: the waiting goes to standard error with its other messages.
TEST_F(WatcherTest, ACatchUpThatWaitsForTheRunLockSaysSoOnStandardError) {
  std::unique_ptr<FileLock> other =
      files_.Lock(context_.OwnFile("ZOTA.LCK"), LockMode::kExclusive, 0);
  ASSERT_NE(other, nullptr);
  // The lock is held through the whole first run, so the wait must time out; 50 ms keeps that
  // short.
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

  // Frees the lock. The same call now succeeds, so the refused run left nothing behind that blocks
  // the next.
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
    WatcherThread watcher([&](std::ostream& out, std::ostream& err) {
      return RunWatcher(context, watching_, out, err);
    });
    EXPECT_EQ(AwaitTally(), "1: 5 ; 5 \r\n");
    EXPECT_EQ(watcher.Stop(), 0);
    EXPECT_EQ(watcher.out(), WatchingLine() + kStamp + " replaced 1 tally: user 1\n");
    EXPECT_EQ(watcher.err(), c.err);
  }
}

}  // namespace
}  // namespace zota
