// A day of the whole-board operations with no worker, one and eight: the workers change nothing
// a run leaves, shows or asks of the file layer.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/board_writer.h"
#include "console/screen.h"
#include "context/run_context.h"
#include "driver/program.h"
#include "platform/system_file_system.h"
#include "platform/threads.h"
#include "testing/counting_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/scripted_keyboard.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// Every row as it is left or the screen is shown, in order.
class RowLog : public ScreenDisplay {
 public:
  void Changed(const Screen&) override {}
  void LeavingRow(const Screen& screen, int row) override {
    rows.push_back(screen.TrimmedRow(row));
  }
  void Beep() override {}
  void Flush(const Screen& screen) override {
    for (int row = 1; row <= Screen::kRows; ++row) rows.push_back(screen.TrimmedRow(row));
  }
  std::vector<std::string> rows;
};

struct Day {
  std::vector<std::string> calls;  // every file call of every run, in order
  std::vector<std::string> rows;   // every run's screen rows, the temporary directory as TEMP
  std::vector<std::map<std::string, std::string>> stores;  // the caller directory after each run
  std::string report;
};

Day PlayDay(int workers) {
  ZotaSite site;
  const std::string board_dir = site.temp_.MakeDirectory("board/all");
  site.WriteConfiguration(board_dir, board_dir, board_dir);
  // Many more users than a pipeline holds at once.
  board::CreateBoard(board_dir, {300, 40, 5, 50, 100000});
  Threads threads(workers);
  std::unique_ptr<FileSystem> disk = OpenSystemFileSystem(threads);
  CountingFileSystem files(*disk);
  FixedClock clock(LocalTime{1995, 12, 21, 13, 5, 30});
  Day day;
  auto run = [&](const std::string& command) {
    RowLog display;
    Screen screen;
    screen.SetDisplay(&display);
    ScriptedKeyboard keyboard;
    RunContext context{files, screen, keyboard, clock, threads, site.caller_dir_};
    EXPECT_EQ(RunProgram(context, command), 0) << command << " at " << workers << " workers";
    for (std::string row : display.rows) {
      for (std::size_t at; (at = row.find(site.temp_.path())) != std::string::npos;) {
        row.replace(at, site.temp_.path().size(), "TEMP");
      }
      day.rows.push_back(command + ": " + row);
    }
    std::map<std::string, std::string> store;
    for (const std::string& name : site.OwnFileNames()) {
      if (name != "ZOTA.CFG") store[name] = site.ReadOwn(name);
    }
    day.stores.push_back(std::move(store));
  };
  run("/S");
  // The pointers move on, so that the walks and the statistics have messages to count.
  board::CreateBoard(board_dir, {300, 40, 6, 60, 100000});
  run("/O7");
  run("/ALL");
  run("/C3");
  run("/R");
  run("/C4");
  day.calls = files.log();
  day.report = ReadNativeFile(site.report_path_);
  return day;
}

TEST(WorkerCountsTest, EveryOperationLeavesShowsAndCallsTheSameAtAnyCount) {
  const Day alone = PlayDay(0);
  ASSERT_GT(alone.calls.size(), 3000u);
  for (int workers : {1, 8}) {
    const Day day = PlayDay(workers);
    EXPECT_EQ(day.calls, alone.calls) << workers << " workers";
    EXPECT_EQ(day.rows, alone.rows) << workers << " workers";
    EXPECT_EQ(day.stores, alone.stores) << workers << " workers";
    EXPECT_EQ(day.report, alone.report) << workers << " workers";
  }
}

}  // namespace
}  // namespace zota
