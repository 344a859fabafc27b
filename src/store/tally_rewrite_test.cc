#include "store/tally_rewrite.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/program.h"
#include "platform/failure.h"
#include "platform/ordered_pipeline.h"
#include "platform/threads.h"
#include "store/tally_file_name.h"
#include "store/tally_walk.h"
#include "testing/counting_file_system.h"
#include "testing/scripted_keyboard.h"
#include "testing/test_workers.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// A small store of three users and a tally set aside by an earlier run, cut off at every file
// call of a walk (killed, or failing there), then walked again.
class InterruptedWalkTest : public ZotaFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void MakeStore() {
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.CFG") std::remove((caller_dir_ + "/" + name).c_str());
    }
    for (const auto& [name, content] : kOld) WriteOwn(name, content);
    WriteOwn("ZOTADATE", "old\r\n");
  }

  // The store after a walk that was not interrupted.
  std::map<std::string, std::string> WalkedStore() {
    MakeStore();
    EXPECT_EQ(Run(GetParam()), 0);
    std::map<std::string, std::string> result;
    for (const std::string& name : OwnFileNames()) result[name] = ReadOwn(name);
    return result;
  }

  // Runs the walk over the counting layer; true when it ran to its end.
  bool RunInterrupted(CountingFileSystem& files) {
    Screen screen;
    ScriptedKeyboard keyboard;
    RunContext context{files, screen, keyboard, clock_, threads_, caller_dir_};
    try {
      RunProgram(context, GetParam());
    } catch (const SimulatedKill&) {
      return false;
    }
    return !files.killed();
  }

  // Every user's tally is whole under one of its names: the old one or the new one.
  void ExpectEveryTallyWhole(const std::map<std::string, std::string>& walked,
                             const std::string& where) {
    for (int user : {1, 2, 3, 4}) {
      std::string dat = "ZOTA" + std::to_string(user) + ".DAT";
      std::string tmp = "ZOTA" + std::to_string(user) + ".TMP";
      std::string old = kOld.count(dat) ? kOld.at(dat) : kOld.at(tmp);
      std::set<std::string> whole = {old, walked.at(dat)};
      EXPECT_TRUE(OwnExists(dat) || OwnExists(tmp)) << where << " user " << user;
      for (const std::string& name : {dat, tmp}) {
        if (OwnExists(name)) {
          EXPECT_TRUE(whole.count(ReadOwn(name))) << where << " " << name;
        }
      }
    }
  }

  const std::map<std::string, std::string> kOld = {
      {"ZOTA1.DAT", "1: 10 ; 12 \r\n2: 20 ; 25 \r\n"},
      {"ZOTA2.DAT", "1: 3 ; 4 \r\n"},
      {"ZOTA3.DAT", "2: 100 ; 150 \r\n3: 7 ; 7 \r\n"},
      // Set aside by an earlier run; both walks leave it as it is, so a second walk after it has
      // its name back finds nothing to change.
      {"ZOTA4.TMP", "3: 2 ; 2 \r\n"},
  };
};

TEST_P(InterruptedWalkTest, ASecondRunFinishesTheJob) {
  board_.SetLastRead(1, {13, 5, 0});
  board_.SetLastRead(2, {30, 0, 160});
  board_.SetLastRead(3, {0, 0, 9, 2});
  const std::map<std::string, std::string> walked = WalkedStore();
  std::set<std::string> steps;
  for (bool kill : {true, false}) {
    bool completed = false;
    for (int call = 1; !completed; ++call) {
      MakeStore();
      CountingFileSystem counting(files_);
      if (kill) {
        counting.KillAt(call);
      } else {
        counting.FailAt(call, kDiskFull);
      }
      completed = RunInterrupted(counting) && counting.calls() < call;
      std::string where = completed ? std::string("after a whole run")
                                    : (kill ? "killed at " : "failed at ") + counting.log().back();
      steps.insert(counting.log().back().substr(0, counting.log().back().find(' ')));
      ExpectEveryTallyWhole(walked, where);

      screen_ = Screen();
      keyboard_ = ScriptedKeyboard();
      EXPECT_EQ(Run(GetParam()), 0) << where;
      for (const auto& [name, content] : walked) {
        EXPECT_TRUE(OwnExists(name) && ReadOwn(name) == content)
            << where << " " << name << ": " << (OwnExists(name) ? ReadOwn(name) : "missing");
      }
      EXPECT_EQ(OwnFileNames().size(), walked.size()) << where;
      ASSERT_LT(call, 1000);
    }
  }
  for (const char* step : {"ListMatches", "ListOwnEntries", "ReadOwnFile", "CreateNewFile",
                           "Append", "Close", "Replace", "Delete", "Rename"}) {
    EXPECT_TRUE(steps.count(step)) << step;
  }
}

// A rewrite that logs what the walk asks of it: every screen step and every line given its new
// pointers, in order, and fails where told.
class LoggingRewrite : public TallyRewrite {
 public:
  void Announce(std::string_view name) override { log.push_back("Announce " + std::string(name)); }
  void TakeApart(const TallyLineParts& line, const std::string& file,
                 TallyLineValues& values) const override {
    values.conference = TallyValue(line.Conference(), file);
    values.current = TallyValue(line.Current(), file);
  }
  std::int32_t FileUser(const std::string& name, const std::string&) const override {
    return static_cast<std::int32_t>(UserNumberOfTallyFile(name));
  }
  void NewPointers(TallyLineValues& values, std::int32_t user) override {
    log.push_back("NewPointers " + std::to_string(user) + " " + std::to_string(values.conference));
    if (user == fail_user) throw Failure(kPathNotFound, "told to");
    values.start = values.current;
    values.current += user;
  }
  void Finished(const std::string& name) override { log.push_back("Finished " + name); }

  std::vector<std::string> log;
  std::int32_t fail_user = -1;
};

// More files than the walk reads ahead, of every kind of line: each is rewritten as it would be
// alone, the rewrite is asked in the order of the files, and a failure met ahead comes in its
// file's turn, after everything before it and nothing after.
class RewriteWalkTest : public ZotaFixture {
 protected:
  static constexpr int kUsers = 90;

  // User u's tally: plain lines, one the general reading takes apart, one without pointers,
  // one holding a NUL byte, and one whose value does not fit where told.
  static std::string OldTally(int user, int overflowing_user) {
    std::string content = "1: 5 ; " + std::to_string(user) + " \r\n";
    content += " 2 :  7;8\r\n";
    content += "note without pointers\r\n";
    content += std::string("3: 1 ; 2\0 \r\n", 12);
    if (user == overflowing_user) content += "4: 1 ; 99999999999 \r\n";
    content += "5: 6 ; 6 \r\n";
    return content;
  }
  static std::string NewTally(int user) {
    const std::string u = std::to_string(user);
    return "1: " + u + " ; " + std::to_string(2 * user) + " \r\n" + " 2 : 8 ; " +
           std::to_string(8 + user) + " \r\n" + "note without pointers\r\n" + "3: 2 ; " +
           std::to_string(2 + user) + " \r\n" + "5: 6 ; " + std::to_string(6 + user) + " \r\n";
  }
  // The pointers a whole walk asks for, users in the order given.
  static std::vector<std::string> WalkLog(const std::vector<int>& users) {
    std::vector<std::string> log;
    for (int user : users) {
      for (int conference : {1, 2, 3, 5}) {
        log.push_back("NewPointers " + std::to_string(user) + " " + std::to_string(conference));
      }
    }
    return log;
  }

  void MakeStore(int overflowing_user) {
    for (int user = 1; user <= kUsers; ++user) {
      WriteOwn("ZOTA" + std::to_string(user) + ".DAT", OldTally(user, overflowing_user));
    }
  }

  // The users in the order the walk lists their files.
  std::vector<int> ListedUsers() {
    std::vector<int> users;
    RunContext context = Context();
    for (const std::string& name : ListTallyFiles(context)) {
      users.push_back(static_cast<int>(UserNumberOfTallyFile(name)));
    }
    return users;
  }

  RunContext Context() { return ContextWith(threads_); }
  RunContext ContextWith(Threads& threads) {
    return RunContext{files_, screen_, keyboard_, clock_, threads, caller_dir_};
  }
};

TEST_F(RewriteWalkTest, EveryFileAsAloneAskedInFileOrder) {
  for (int workers : kWorkerCounts) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    MakeStore(-1);
    const std::vector<int> users = ListedUsers();
    LoggingRewrite rewrite;
    Threads threads(workers);
    RunContext context = ContextWith(threads);
    RewriteEveryTallyFile(context, rewrite);
    for (int user = 1; user <= kUsers; ++user) {
      EXPECT_EQ(ReadOwn("ZOTA" + std::to_string(user) + ".DAT"), NewTally(user)) << user;
    }
    // The screen steps of each file come in turn, and the pointers are asked file after file.
    std::vector<std::string> screen;
    std::vector<std::string> pointers;
    for (const std::string& entry : rewrite.log) {
      (entry.rfind("NewPointers", 0) == 0 ? pointers : screen).push_back(entry);
    }
    std::vector<std::string> expected_screen;
    for (int user : users) {
      const std::string name = "ZOTA" + std::to_string(user) + ".DAT";
      expected_screen.push_back("Announce " + name);
      expected_screen.push_back("Finished " + name);
    }
    expected_screen.push_back("Announce ");
    EXPECT_EQ(screen, expected_screen);
    EXPECT_EQ(pointers, WalkLog(users));
  }
}

TEST_F(RewriteWalkTest, AFailureMetAheadComesInItsFilesTurn) {
  constexpr std::size_t kFailing = 59;  // more files before it than the walk reads ahead
  static_assert(kFailing > kPipelineWindow);
  for (int workers : kWorkerCounts) {
    for (bool in_rewrite : {false, true}) {
      SCOPED_TRACE(std::string(in_rewrite ? "failing NewPointers" : "a value that does not fit") +
                   ", " + std::to_string(workers) + " workers");
      MakeStore(-1);
      const std::vector<int> users = ListedUsers();
      const int failing = users[kFailing];
      MakeStore(in_rewrite ? -1 : failing);
      LoggingRewrite rewrite;
      if (in_rewrite) rewrite.fail_user = failing;
      Threads threads(workers);
      RunContext context = ContextWith(threads);
      EXPECT_THROW(RewriteEveryTallyFile(context, rewrite), Failure);
      std::vector<std::string> screen;
      for (const std::string& entry : rewrite.log) {
        if (entry.rfind("NewPointers", 0) != 0) screen.push_back(entry);
      }
      std::vector<std::string> expected_screen;
      for (std::size_t i = 0; i <= kFailing; ++i) {
        const std::string name = "ZOTA" + std::to_string(users[i]) + ".DAT";
        expected_screen.push_back("Announce " + name);
        if (i < kFailing) expected_screen.push_back("Finished " + name);
      }
      EXPECT_EQ(screen, expected_screen);
      // Nothing after the failing file is given new pointers.
      for (const std::string& entry : rewrite.log) {
        for (std::size_t i = kFailing + 1; i < users.size(); ++i) {
          EXPECT_NE(entry.rfind("NewPointers " + std::to_string(users[i]) + " ", 0), 0U) << entry;
        }
      }
      // Every tally is whole, old or new, and no working file is left.
      for (int user = 1; user <= kUsers; ++user) {
        const std::string stem = "ZOTA" + std::to_string(user);
        const std::string tally =
            OwnExists(stem + ".DAT") ? ReadOwn(stem + ".DAT") : ReadOwn(stem + ".TMP");
        EXPECT_TRUE(tally == NewTally(user) || tally == OldTally(user, in_rewrite ? -1 : failing))
            << user;
        EXPECT_FALSE(OwnExists(stem + ".WRK")) << user;
      }
      for (const std::string& name : OwnFileNames()) {
        if (name != "ZOTA.CFG") std::remove((caller_dir_ + "/" + name).c_str());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ResetAndAllCallers, InterruptedWalkTest, ::testing::Values("/R", "/ALL"));

}  // namespace
}  // namespace zota
