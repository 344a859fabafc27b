// The log-off tally against a file layer that gives out or is killed at a chosen call.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calls/log_off_tally.h"
#include "driver/program.h"
#include "platform/failure.h"
#include "testing/counting_file_system.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

class LogOffTallyFaultTest : public ZotaFixture {
 protected:
  LogOffTallyFaultTest() {
    board_.SetConferences({"General", "Files", "Chat"});
    // The values belong to users 1, 2 and 3 in turn, so user 2's pointers are 15, 25 and 35, the
    // numbers that end the lines of the new tally below.
    board_.SetLastRead(1, {1, 15, 3});
    board_.SetLastRead(2, {1, 25, 3});
    board_.SetLastRead(3, {1, 35, 3});
    WriteOwn("ZOTA1.TMP", "1: 1 ; 1 \r\n");
    WriteOwn("ZOTA3.DAT", "1: 3 ; 3 \r\n");
  }

  // One run of `tail` over the faulty layer; true when it was killed.
  bool RunWith(CountingFileSystem& faulty, const std::string& tail, int* exit_code = nullptr) {
    RunContext context{faulty, screen_, keyboard_, clock_, threads_, caller_dir_};
    try {
      int code = RunProgram(context, tail);
      if (exit_code != nullptr) *exit_code = code;
      return false;
    } catch (const SimulatedKill&) {
      return true;
    }
  }

  // The caller directory's files but user 2's and ZOTA.WHO, with their bytes.
  std::map<std::string, std::string> FilesOfOthers() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : OwnFileNames()) {
      // The dot keeps a user 20 or 21 among the others. ZOTA.WHO is left out because the run
      // itself takes it away.
      if (name.rfind("ZOTA2.", 0) != 0 && name != "ZOTA.WHO") files[name] = ReadOwn(name);
    }
    return files;
  }

  // The user's whole tally as it stands: a set-aside ZOTA2.TMP before ZOTA2.DAT.
  std::optional<std::string> TallyOfUser2() const {
    // ZOTA2.TMP counts first because the next run gives it the .DAT name over whatever ZOTA2.DAT
    // holds.
    if (OwnExists("ZOTA2.TMP")) return ReadOwn("ZOTA2.TMP");
    if (OwnExists("ZOTA2.DAT")) return ReadOwn("ZOTA2.DAT");
    return std::nullopt;
  }
};

TEST_F(LogOffTallyFaultTest, AKillAtAnyCallLeavesTheOldOrTheNewTally) {
  const std::string old_tally = "1: 10 ; 12 \r\n3: 30 ; 33 \r\n";
  const std::string new_tally = "1: 10 ; 15 \r\n2: 25 ; 25 \r\n3: 30 ; 35 \r\n";
  struct Start {
    const char* what;
    std::optional<std::string> dat;
    std::optional<std::string> tmp;
  };
  // In the second start the old tally is in ZOTA2.TMP and ZOTA2.DAT holds a stale line, which must
  // not show up as the user's tally wherever the kill comes.
  for (const Start& start : {Start{"tally file", old_tally, std::nullopt},
                             Start{"set-aside tally", "2: 1 ; 1 \r\n", old_tally}}) {
    // No upper bound is needed: the kill moves one call on each round, and the first round whose
    // run outlives it checks the finished tally and breaks.
    for (int kill_at = 1;; ++kill_at) {
      std::filesystem::remove(caller_dir_ + "/ZOTA2.DAT");
      std::filesystem::remove(caller_dir_ + "/ZOTA2.TMP");
      if (start.dat) WriteOwn("ZOTA2.DAT", *start.dat);
      if (start.tmp) WriteOwn("ZOTA2.TMP", *start.tmp);
      WriteOwn("ZOTA.WHO", " 2 \r\n");
      auto before = FilesOfOthers();

      CountingFileSystem faulty(files_);
      faulty.KillAt(kill_at);
      bool killed = RunWith(faulty, "/O");
      std::string where = std::string(start.what) + ", killed at call " + std::to_string(kill_at) +
                          ": " + faulty.log().back();
      std::optional<std::string> tally = TallyOfUser2();
      // An empty optional equals neither string, so a moment with no tally under either name fails
      // here too.
      EXPECT_TRUE(tally == old_tally || tally == new_tally) << where;
      EXPECT_EQ(FilesOfOthers(), before) << where;
      if (!killed) {
        EXPECT_EQ(ReadOwn("ZOTA2.DAT"), new_tally) << where;
        EXPECT_GE(kill_at, 8) << "the run has that many file calls";
        break;
      }
      // The next log-off of the user finishes the job.
      EXPECT_EQ(Run("/O2"), 0) << where;
      EXPECT_EQ(ReadOwn("ZOTA2.DAT"), new_tally) << where;
      EXPECT_FALSE(OwnExists("ZOTA2.TMP")) << where;
    }
  }
}

TEST_F(LogOffTallyFaultTest, AFailedWriteOfTheNewTallyLeavesTheOldOneAndNoWorkingFile) {
  const std::string old_tally = "1: 10 ; 12 \r\n";
  CountingFileSystem probe(files_);
  WriteOwn("ZOTA2.DAT", old_tally);
  ASSERT_FALSE(RunWith(probe, "/O2"));
  std::vector<std::string> calls = probe.log();
  ASSERT_EQ(std::vector<std::string>(calls.end() - 6, calls.end()),
            (std::vector<std::string>{"CreateNewFile ZOTA2.WRK", "Append ZOTA2.WRK",
                                      "Sync ZOTA2.WRK", "Close ZOTA2.WRK",
                                      "Replace ZOTA2.WRK ZOTA2.DAT", "SyncDirectory node"}));

  // Calls count from 1, so with 12 calls in the log this goes from 7, the CreateNewFile, to 11,
  // the Replace. SyncDirectory is left out: by then the rename has put the new tally in place.
  for (int fail_at = static_cast<int>(calls.size()) - 5;
       fail_at <= static_cast<int>(calls.size()) - 1; ++fail_at) {
    screen_ = Screen();
    WriteOwn("ZOTA2.DAT", old_tally);
    CountingFileSystem faulty(files_);
    faulty.FailAt(fail_at, kDiskFull);
    int exit_code = 0;
    ASSERT_FALSE(RunWith(faulty, "/O2", &exit_code));
    EXPECT_EQ(exit_code, 255) << calls[fail_at - 1];
    EXPECT_EQ(Row(4), "Disk full: " + caller_dir_ + "\\ZOTA2.WRK") << calls[fail_at - 1];
    EXPECT_EQ(ReadOwn("ZOTA2.DAT"), old_tally) << calls[fail_at - 1];
    EXPECT_FALSE(OwnExists("ZOTA2.WRK")) << calls[fail_at - 1];
  }
}

TEST_F(LogOffTallyFaultTest, OpensEachLastReadFileOnceAndListsNoDirectory) {
  std::vector<std::string> names(1000, "Conference");
  board_.SetConferences(names);
  for (int conference = 1; conference <= 1000; ++conference) {
    board_.SetPointer(conference, 2, conference % 3 == 0 ? conference : 0);
  }
  WriteOwn("ZOTA2.DAT", "3: 1 ; 2 \r\n500: 1 ; 2 \r\n");
  CountingFileSystem counting(files_);
  ASSERT_FALSE(RunWith(counting, "/O2"));
  std::map<std::string, int> calls;
  for (const std::string& call : counting.log()) ++calls[call.substr(0, call.find(' '))];
  EXPECT_EQ(calls["OpenRecords"], 1);  // SFMCONF.DAT
  // One per conference, and one that finds conference 1's file there: the board's last-read
  // files are where ZOTA.CFG says.
  EXPECT_EQ(calls["ReadRecordsAt"], 1001);
  EXPECT_EQ(calls["ListMatches"], 0);
  EXPECT_EQ(calls["Append"], 1) << "the new tally in one write";
  std::string tally = ReadOwn("ZOTA2.DAT");
  EXPECT_EQ(tally.substr(0, 31), "3: 1 ; 3 \r\n6: 6 ; 6 \r\n9: 9 ; 9 ");
  // Its time is bench/run's to measure, on a quiet machine: the counts above are what a test
  // can hold it to.
}

}  // namespace
}  // namespace zota
