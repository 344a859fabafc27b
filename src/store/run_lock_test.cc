/*
 * Runs whole ZOTA commands while the test itself holds a lock on ZOTA.LCK, as a run on another
 * node would, and checks the exit code, the screen rows and the files left behind. The fixture
 * lays out a two-user board and a small tally store, with a wait short enough to run out quickly.
 * A test takes its lock before calling Run; the command then either gives up with 255 and leaves
 * the store as it was, or ends with 0 because the lock was released or did not conflict.
 */
#include "store/run_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "console/title_line.h"
#include "testing/screen_recorder.h"
#include "testing/scripted_keyboard.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

class RunLockTest : public ZotaFixture {
 protected:
  RunLockTest() {
    board_.SetConferences({"General", "Files"});
    board_.SetUsers({"Ann", "Bob"});
    // The first argument is the conference, the list has one pointer per user: user 1 stands at 5
    // and user 2 at 9 in conference 1, at 0 and 4 in conference 2.
    board_.SetLastRead(1, {5, 9});
    board_.SetLastRead(2, {0, 4});
    WriteOwn("ZOTA1.DAT", "1: 2 ; 3 \r\n");
    WriteOwn("ZOTA2.DAT", "1: 1 ; 8 \r\n");
    WriteOwn("ZOTA.WHO", " 2 \r\n");
    WriteOwn("ZOTADATE", " 35000 \r\n");
    context_.lock_wait_ms = 50;
  }

  // Another node's run holding the lock.
  std::unique_ptr<FileLock> HoldLock(LockMode mode) {
    // A timeout of 0 tries once without waiting; the caller keeps the lock for as long as it keeps
    // the returned object.
    return files_.Lock(context_.OwnFile("ZOTA.LCK"), mode, 0);
  }

  // Maps file name to content, so comparing two snapshots shows a file added, removed or changed.
  std::map<std::string, std::string> Store() const {
    std::map<std::string, std::string> store;
    for (const std::string& name : OwnFileNames()) store[name] = ReadOwn(name);
    return store;
  }
};

TEST_F(RunLockTest, ARunThatWaitsInVainSaysSoAndChangesNothing) {
  // Each case holds the weakest lock that still blocks the command: a log-off takes the run lock
  // shared, so it takes an exclusive holder to stop it, while the others want it exclusive and a
  // shared one is enough.
  static const struct {
    const char* command;
    const char* keys;
    LockMode held;                   // what the other run holds
    std::vector<std::string> shown;  // the rows from row 3 before the waiting
  } cases[] = {
      {"/O", "", LockMode::kExclusive, {}},
      {"/O2", "", LockMode::kExclusive, {}},
      {"/R", "", LockMode::kShared, {}},
      {"/ALL", "", LockMode::kShared, {}},
      {"/S",
       "Y\r",
       LockMode::kShared,
       {"Do you wish to delete the old ZOTA[x].DAT files [y/N]? Y"}},
      // A report takes the lock only to give set-aside tallies their names back.
      {"/C3",
       "",
       LockMode::kShared,
       {"An interrupted /R or /ALL was not finished: the figures may mix two periods.",
        "Working...  Please Stand-by."}},
  };
  // Without a set-aside tally, /C3 would have nothing to rename and would not ask for the lock.
  WriteOwn("ZOTA3.TMP", "2: 4 ; 4 \r\n");
  for (const auto& c : cases) {
    std::unique_ptr<FileLock> other = HoldLock(c.held);
    ASSERT_NE(other, nullptr);
    auto before = Store();
    screen_ = Screen();
    keyboard_ = ScriptedKeyboard(c.keys);
    EXPECT_EQ(Run(c.command), 255) << c.command;
    EXPECT_EQ(Store(), before) << c.command << ": ZOTA.WHO and every tally as they were";
    EXPECT_EQ(Row(1), std::string(21, ' ') + std::string(kTitleLine)) << c.command;
    // The row counts on past the case's own rows: for /C3, which shows two, the waiting message is
    // expected on row 5 instead of row 3.
    int row = 3;
    for (const std::string& shown : c.shown) EXPECT_EQ(Row(row++), shown) << c.command;
    EXPECT_EQ(Row(row++), "Waiting for another ZOTA run to finish...") << c.command;
    EXPECT_EQ(Row(row++), "The other ZOTA run did not finish in time.") << c.command;
    EXPECT_EQ(Row(row++), "Permission denied: " + caller_dir_ + "\\ZOTA.LCK") << c.command;
    EXPECT_EQ(Row(row++), "Press any key to return to system") << c.command;
    EXPECT_EQ(Row(row), "") << c.command;

    // Once the other run is done, the same command does the work.
    other.reset();
    // The first run may have used up the scripted keys, as /S does with its answer.
    keyboard_ = ScriptedKeyboard(c.keys);
    EXPECT_EQ(Run(c.command), 0) << c.command;
    EXPECT_NE(Store(), before) << c.command;
    // A log-off leaves other users' files alone; every other run takes the set-aside tally back.
    EXPECT_EQ(OwnExists("ZOTA3.TMP"), c.command[1] == 'O') << c.command;
    // Puts back what the finished run changed, so that the next case starts with ZOTA3 set aside
    // and no ZOTA3.DAT beside it; remove does nothing when that file is not there.
    WriteOwn("ZOTA3.TMP", "2: 4 ; 4 \r\n");
    std::filesystem::remove(caller_dir_ + "/ZOTA3.DAT");
    WriteOwn("ZOTA.WHO", " 2 \r\n");
  }
}

TEST_F(RunLockTest, ReportsAndTheLogOnNeedNoLock) {
  std::unique_ptr<FileLock> other = HoldLock(LockMode::kExclusive);
  EXPECT_EQ(Run("/C3"), 0);
  // The log-on is expected to write one more than this value: 4 here gives 5 in ZOTA.WHO.
  board_.SetWhoIsOn(4);
  EXPECT_EQ(Run("/I"), 0);
  EXPECT_EQ(ReadOwn("ZOTA.WHO"), " 5 \r\n");
}

TEST_F(RunLockTest, ARunWaitsUntilTheOtherIsDone) {
  ScreenRecorder recorder;
  screen_.SetDisplay(&recorder);
  // Only an upper bound: the lock is let go after about 100 ms, and the long limit keeps a slow
  // machine from failing the test.
  context_.lock_wait_ms = 10'000;
  std::unique_ptr<FileLock> other = HoldLock(LockMode::kExclusive);
  // Run blocks this thread, so another one has to release the lock; the main thread leaves `other`
  // alone until the join.
  std::thread finishing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.reset();
  });
  EXPECT_EQ(Run("/O"), 0);
  finishing.join();
  EXPECT_EQ(recorder.Row(3), "Waiting for another ZOTA run to finish...");
  EXPECT_EQ(recorder.Row(4), "Updating.!.!.DONE!");
  // User 2's line "1: 1 ; 8" keeps its start 1 and gets pointer 9; conference 2 had no line, so it
  // gains one with 4 as both start and current.
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 1 ; 9 \r\n2: 4 ; 4 \r\n");
  EXPECT_FALSE(OwnExists("ZOTA.WHO"));
}

// Another run holding user locks: user 2's byte, or every user's, as the watcher's catch-up does.
TEST_F(RunLockTest, ALogOffWaitsForItsOwnUsersLockAlone) {
  // User u's byte is 2 + u, so user 2 has byte 4 and user 1 byte 3, which is why /O1 passes beside
  // user 2's lock. All users together are 32767 bytes from byte 3.
  static const struct {
    const char* held;
    std::uint64_t first;
    std::uint64_t count;
    const char* command;
    bool waits;
  } cases[] = {
      {"user 2's", 4, 1, "/O", true},         {"user 2's", 4, 1, "/O2", true},
      {"user 2's", 4, 1, "/O1", false},       {"every user's", 3, 32767, "/O1", true},
      {"every user's", 3, 32767, "/O", true},
  };
  for (const auto& c : cases) {
    // The run lock's own bytes stay free, so a command that waits here has passed the run lock and
    // is held up by the user's byte.
    std::unique_ptr<FileLock> other =
        files_.LockRange(context_.OwnFile("ZOTA.LCK"), c.first, c.count, 0);
    ASSERT_NE(other, nullptr);
    // A plain /O takes its user from this file, here user 2.
    WriteOwn("ZOTA.WHO", " 2 \r\n");
    auto before = Store();
    screen_ = Screen();
    const std::string what = std::string(c.command) + " beside " + c.held + " lock";
    if (!c.waits) {
      EXPECT_EQ(Run(c.command), 0) << what;
      EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "1: 2 ; 5 \r\n") << what;
      continue;
    }
    EXPECT_EQ(Run(c.command), 255) << what;
    EXPECT_EQ(Store(), before) << what << ": ZOTA.WHO and every tally as they were";
    EXPECT_EQ(Row(3), "Waiting for another ZOTA run to finish...") << what;
    EXPECT_EQ(Row(4), "The other ZOTA run did not finish in time.") << what;
    EXPECT_EQ(Row(5), "Permission denied: " + caller_dir_ + "\\ZOTA.LCK") << what;
    EXPECT_EQ(Row(6), "Press any key to return to system") << what;
  }
}

}  // namespace
}  // namespace zota
