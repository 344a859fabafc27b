// Every file step of every operation, made to fail (a full disk, a failing drive, a refused
// permission) or cut short by a kill, followed by the run a sysop would make next: no tally is
// ever lost or half written, and no run claims work it did not finish.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "driver/program.h"
#include "platform/failure.h"
#include "testing/counting_file_system.h"
#include "testing/power_cut_model.h"
#include "testing/scripted_keyboard.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// Every row text the screen ever showed, also the ones cleared at the end of a run.
class Transcript : public ScreenDisplay {
 public:
  void Changed(const Screen&) override {}
  void Printed(const Screen& screen, int row) override { rows_.insert(screen.TrimmedRow(row)); }
  void LeavingRow(const Screen& screen, int row) override { rows_.insert(screen.TrimmedRow(row)); }
  void Beep() override {}
  void Flush(const Screen& screen) override {
    for (int row = 1; row <= Screen::kRows; ++row) rows_.insert(screen.TrimmedRow(row));
  }

  bool Showed(const std::string& text) const {
    for (const std::string& row : rows_) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::set<std::string> rows_;
};

struct Operation {
  const char* command;
  const char* recovery;  // the run a sysop makes after a failed or killed one
  const char* keys;      // typed for each run (the answer to setup's question)
  const char* success;   // shown only when the whole work is done
  // User 4's tally as the run finds it: under its own name, or set aside as ZOTA4.TMP by an
  // earlier walk that was killed (the walks and setup must take it back).
  const char* user4_file;
  // Between the run and the recovery, every user's tally is whole under one of its names, and
  // ZOTADATE too.
  bool whole_between;
  // Setup deletes ZOTADATE first and writes it again last: until it is whole, the store says it
  // is unfinished.
  bool date_may_be_missing;
};

std::ostream& operator<<(std::ostream& out, const Operation& operation) {
  return out << operation.command;
}

const Operation kOperations[] = {
    {"/I", "/I", "", " FOUND!", "ZOTA4.DAT", true, false},
    {"/O", "/O2", "", "DONE!", "ZOTA4.DAT", true, false},
    {"/S", "/S", "Y\r", "DONE!", "ZOTA4.TMP", true, true},
    {"/R", "/R", "", "Completed!", "ZOTA4.TMP", true, false},
    {"/ALL", "/ALL", "", "ALL DONE!", "ZOTA4.TMP", true, false},
    {"/C3", "/C3", "", "DONE!", "ZOTA4.TMP", true, false},
};

using Store = std::map<std::string, std::string>;

int FailuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Each operation with no worker and with eight: the file calls come in the same order either
// way, but what the workers hand back, and when, differs.
using Sweep = std::tuple<Operation, int>;

class FaultSweepTest : public ZotaFixture, public ::testing::WithParamInterface<Sweep> {
 protected:
  const Operation& Op() const { return std::get<0>(GetParam()); }

  FaultSweepTest() {
    board_.SetConferences({"General", "Files", "Games", "Help", "Sysop"});
    board_.SetUsers({"Ann", "Bob", "Cid", "Dee"});
    board_.SetLastRead(1, {10, 0, 7, 3});
    board_.SetLastRead(2, {20, 5, 0, 0});
    board_.SetLastRead(3, {0, 9, 12, 0});
    board_.SetLastRead(4, {4, 0, 0, 6});
    board_.SetLastRead(5, {0, 15, 0, 2});
    board_.SetWhoIsOn(2);
  }

  // The caller directory as the operation finds it.
  void MakeStore() {
    for (const auto& entry : std::filesystem::directory_iterator(caller_dir_)) {
      if (entry.path().filename() != "ZOTA.CFG") std::filesystem::remove(entry.path());
    }
    std::filesystem::remove(report_path_);
    WriteOwn("ZOTA1.DAT", "1: 8 ; 9 \r\n2: 15 ; 18 \r\n4: 4 ; 4 \r\n");
    WriteOwn("ZOTA2.DAT", "2: 1 ; 3 \r\n3: 5 ; 8 \r\n5: 10 ; 11 \r\n");
    WriteOwn("ZOTA3.DAT", "1: 7 ; 7 \r\n3: 2 ; 10 \r\n");
    WriteOwn(Op().user4_file, "1: 1 ; 2 \r\n4: 6 ; 6 \r\n");
    WriteOwn("ZOTA.WHO", " 2 \r\n");
    WriteOwn("ZOTADATE", " 35000.5 \r\n");
  }

  // ZOTA's files but for the error log, which only ever grows, and the run lock.
  Store ReadStore() const {
    Store store;
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.ERR") store[name] = ReadOwn(name);
    }
    return store;
  }

  struct Outcome {
    bool killed = false;
    int exit_code = 0;
    Transcript transcript;
  };

  // One run of the command over `files`, with a fresh screen and keyboard.
  void RunOnce(FileSystem& files, const std::string& command, Outcome& outcome) {
    Screen screen;
    screen.SetDisplay(&outcome.transcript);
    ScriptedKeyboard keyboard(Op().keys);
    RunContext context{files, screen, keyboard, clock_, workers_, caller_dir_};
    try {
      outcome.exit_code = RunProgram(context, command);
    } catch (const SimulatedKill&) {
      outcome.killed = true;
    }
  }

  static bool IsLeftover(const std::string& name) {
    std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : "";
    return name.rfind("ZOTA", 0) == 0 && (extension == ".TMP" || extension == ".WRK");
  }

  // Each user's tally exists under its .DAT or .TMP name, holding the old or the new tally, and
  // ZOTADATE holds the old or the new date: the reports can still be made.
  void ExpectStoreWhole(const Store& before, const Store& clean, const std::string& where) {
    if (OwnExists("ZOTADATE") || !Op().date_may_be_missing) {
      EXPECT_TRUE(OwnExists("ZOTADATE") && (ReadOwn("ZOTADATE") == before.at("ZOTADATE") ||
                                            ReadOwn("ZOTADATE") == clean.at("ZOTADATE")))
          << where << ": ZOTADATE "
          << (OwnExists("ZOTADATE") ? "holds " + ReadOwn("ZOTADATE") : "missing");
    }
    for (int user = 1; user <= 4; ++user) {
      std::string dat = "ZOTA" + std::to_string(user) + ".DAT";
      std::string tmp = "ZOTA" + std::to_string(user) + ".TMP";
      std::set<std::string> whole;
      for (const Store* store : {&before, &clean}) {
        for (const std::string& name : {dat, tmp}) {
          if (store->count(name)) whole.insert(store->at(name));
        }
      }
      EXPECT_TRUE(OwnExists(dat) || OwnExists(tmp)) << where << ": user " << user << " lost";
      for (const std::string& name : {dat, tmp}) {
        if (OwnExists(name)) {
          EXPECT_TRUE(whole.count(ReadOwn(name)))
              << where << ": " << name << " holds " << ReadOwn(name);
        }
      }
    }
  }

  // The sysop's next run after an interrupted one ends well and leaves what one whole run
  // leaves.
  void ExpectRecovered(const Store& clean, const std::string& where) {
    const Operation& operation = Op();
    Outcome recovery;
    RunOnce(files_, operation.recovery, recovery);
    EXPECT_EQ(recovery.exit_code, 0) << where << ", then " << operation.recovery;
    EXPECT_TRUE(recovery.transcript.Showed(operation.success))
        << where << ", then " << operation.recovery;
    EXPECT_EQ(ReadStore(), clean) << where << ", then " << operation.recovery;
  }

  // A run that met a fault ends with the failure report, or with the log-off's logged or
  // user-not-found path, and never shows the success of the whole work.
  void ExpectFaultReported(const Outcome& outcome, const CountingFileSystem& files,
                           const std::string& error_log_before, const std::string& where) {
    const Operation& operation = Op();
    EXPECT_FALSE(outcome.transcript.Showed(operation.success)) << where;
    if (outcome.exit_code == 255) {
      EXPECT_TRUE(outcome.transcript.Showed(files.fault_report()))
          << where << ": no \"" << files.fault_report() << "\" on screen";
      return;
    }
    EXPECT_EQ(outcome.exit_code, 0) << where;
    bool log_off = std::string(operation.command) == "/O";
    std::string error_log = OwnExists("ZOTA.ERR") ? ReadOwn("ZOTA.ERR") : "";
    bool logged = error_log.size() > error_log_before.size() &&
                  error_log.find("Error number:", error_log_before.size()) != std::string::npos;
    if (log_off && logged) {
      std::string entry = error_log.substr(error_log_before.size());
      EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 4) << where << ": " << entry;
      EXPECT_NE(entry.find("Error number: " + std::to_string(fault_code_) + " \r\n"),
                std::string::npos)
          << where << ": " << entry;
      return;
    }
    EXPECT_TRUE(log_off && outcome.transcript.Showed("User data not found!"))
        << where << ": exit 0 without a handled path";
  }

  int fault_code_ = 0;
  Threads workers_{std::get<1>(GetParam())};
};

TEST_P(FaultSweepTest, EveryFileStepFailedOrKilledThenRecovered) {
  const Operation& operation = Op();
  MakeStore();
  const Store before = ReadStore();
  CountingFileSystem clean_files(files_);
  Outcome clean_run;
  RunOnce(clean_files, operation.command, clean_run);
  ASSERT_EQ(clean_run.exit_code, 0);
  ASSERT_TRUE(clean_run.transcript.Showed(operation.success));
  const Store clean = ReadStore();
  for (const auto& [name, content] : clean) EXPECT_FALSE(IsLeftover(name)) << name;
  const int calls = clean_files.calls();

  const int kFaults[] = {kDiskFull, kDeviceIoError, kPermissionDenied, 0};  // 0: a kill
  int cases = 0;
  int held = 0;
  for (int fault : kFaults) {
    for (int k = 1; k <= calls; ++k) {
      int failures_before = FailuresSoFar();
      MakeStore();
      std::string error_log_before = OwnExists("ZOTA.ERR") ? ReadOwn("ZOTA.ERR") : "";
      CountingFileSystem files(files_);
      fault_code_ = fault;
      if (fault == 0) {
        files.KillAt(k);
      } else {
        files.FailAt(k, fault);
      }
      Outcome outcome;
      RunOnce(files, operation.command, outcome);
      ASSERT_GE(files.calls(), k) << "the run did not reach call " << k;
      std::string where = std::string(operation.command) + (fault == 0 ? " killed at " : " ") +
                          (fault == 0 ? "" : std::to_string(fault) + " at ") + files.log()[k - 1] +
                          " (call " + std::to_string(k) + ")";
      EXPECT_EQ(outcome.killed, fault == 0) << where;
      if (!outcome.killed) ExpectFaultReported(outcome, files, error_log_before, where);
      if (operation.whole_between) ExpectStoreWhole(before, clean, where);

      ExpectRecovered(clean, where);

      ++cases;
      if (FailuresSoFar() == failures_before) ++held;
    }
  }
  std::cout << operation.command << ": " << calls << " file calls x 4 faults = " << cases
            << " cases, " << held << " held\n";
}

std::string SweepName(const ::testing::TestParamInfo<Sweep>& info) {
  return std::string(std::get<0>(info.param).command + 1) + "_" +
         std::to_string(std::get<1>(info.param)) + "_workers";
}

INSTANTIATE_TEST_SUITE_P(AllOperations, FaultSweepTest,
                         ::testing::Combine(::testing::ValuesIn(kOperations),
                                            ::testing::Values(0, 8)),
                         SweepName);

// The number of changes the model had seen when the screen first showed a text.
class EndMessageWatch : public Transcript {
 public:
  EndMessageWatch(const PowerCutModel& model, std::string text)
      : model_(model), text_(std::move(text)) {}

  void Printed(const Screen& screen, int row) override {
    Transcript::Printed(screen, row);
    if (point_ < 0 && screen.TrimmedRow(row).find(text_) != std::string::npos) {
      point_ = model_.events();
    }
  }
  // -1 when it never showed.
  int point() const { return point_; }

 private:
  const PowerCutModel& model_;
  std::string text_;
  int point_ = -1;
};

// The power cut: the run is made once while the model follows every change and sync it makes,
// and every state that a power cut at any moment of it can leave is then put on the disk in
// turn, checked, and followed by the sysop's next run.
class PowerCutSweepTest : public FaultSweepTest {
 protected:
  static constexpr const char* kOldReport = "A report of an earlier run\r\n";

  // ZOTA's files (but the error log and the run lock) as a state of the model holds them.
  Store StoreIn(const PowerCutModel::Disk& disk) const {
    Store store;
    for (const auto& [name, content] : disk.at(caller_dir_)) {
      if (name != "ZOTA.ERR" && name != "ZOTA.LCK") store[name] = content;
    }
    return store;
  }
  std::string ReportIn(const PowerCutModel::Disk& disk) const {
    const PowerCutModel::Files& files = disk.at(temp_.path());
    auto report = files.find("REPORT.TXT");
    return report == files.end() ? "(none)" : report->second;
  }
  std::string Report() const {
    return NativeFileExists(report_path_) ? ReadNativeFile(report_path_) : "(none)";
  }
};

TEST_P(PowerCutSweepTest, EveryPowerCutThenRecovered) {
  const Operation& operation = Op();
  MakeStore();
  WriteNativeFile(report_path_, kOldReport);
  const Store before = ReadStore();
  PowerCutModel model;
  model.Watch(caller_dir_);
  model.Watch(temp_.path());
  CountingFileSystem recording(files_);
  recording.RecordPowerCuts(model);
  EndMessageWatch watch(model, operation.success);
  {
    Screen screen;
    screen.SetDisplay(&watch);
    ScriptedKeyboard keyboard(operation.keys);
    RunContext context{recording, screen, keyboard, clock_, workers_, caller_dir_};
    ASSERT_EQ(RunProgram(context, operation.command), 0);
  }
  ASSERT_GE(watch.point(), 0) << "no " << operation.success;
  const Store clean = ReadStore();
  const std::string clean_report = Report();

  static const struct {
    PowerCutModel::Unsynced unsynced;
    const char* what;
  } kVariants[] = {
      {PowerCutModel::Unsynced::kDropped, "unsynced data dropped"},
      {PowerCutModel::Unsynced::kHalfKept, "half the unsynced data kept"},
      {PowerCutModel::Unsynced::kKept, "unsynced data kept"},
  };
  std::set<PowerCutModel::Disk> recovered;
  for (const auto& variant : kVariants) {
    int states = 0;
    for (int point = 0; point <= model.events(); ++point) {
      std::vector<PowerCutModel::Disk> cut = model.StatesAt(point, variant.unsynced);
      for (std::size_t kept = 0; kept < cut.size(); ++kept) {
        const PowerCutModel::Disk& disk = cut[kept];
        ++states;
        std::string where = std::string(operation.command) + ", " + variant.what +
                            ", power cut after " + model.Describe(point) + " (point " +
                            std::to_string(point) + "), " + std::to_string(kept) + " of " +
                            std::to_string(cut.size() - 1) + " directory changes kept";
        if (point >= watch.point()) {
          // The end message was shown: the run's result is on the disk as it stands.
          EXPECT_EQ(StoreIn(disk), clean) << where;
          EXPECT_EQ(ReportIn(disk), clean_report) << where;
        }
        if (!recovered.insert(disk).second) continue;
        model.Materialize(disk);
        ExpectStoreWhole(before, clean, where);
        EXPECT_EQ(Report().rfind(kOldReport, 0), 0u) << where << ": the report holds " << Report();

        ExpectRecovered(clean, where);
        EXPECT_EQ(Report().rfind(kOldReport, 0), 0u) << where << ", then " << operation.recovery;
      }
    }
    std::cout << operation.command << ", " << variant.what << ": " << model.events() + 1
              << " crash points, " << states << " states\n";
  }
  std::cout << operation.command << ": " << recovered.size()
            << " different states, each checked and recovered\n";
}

const Operation kPowerCutOperations[] = {kOperations[1], kOperations[2], kOperations[3],
                                         kOperations[4], kOperations[5]};

INSTANTIATE_TEST_SUITE_P(AllOperations, PowerCutSweepTest,
                         ::testing::Combine(::testing::ValuesIn(kPowerCutOperations),
                                            ::testing::Values(0, 8)),
                         SweepName);

}  // namespace
}  // namespace zota
