#include "store/tally_rewrite.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/program.h"
#include "platform/failure.h"
#include "testing/counting_file_system.h"
#include "testing/scripted_keyboard.h"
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
    RunContext context{files, screen, keyboard, clock_, caller_dir_};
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
  for (const char* step : {"ListMatches", "ListOwnMatches", "ReadOwnFile", "CreateNewFile",
                           "Append", "Close", "Replace", "Delete", "Rename"}) {
    EXPECT_TRUE(steps.count(step)) << step;
  }
}

INSTANTIATE_TEST_SUITE_P(ResetAndAllCallers, InterruptedWalkTest, ::testing::Values("/R", "/ALL"));

}  // namespace
}  // namespace zota
