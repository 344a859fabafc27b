// One user's tally written by several runs at once, with the built programs: a user logged on at
// two nodes, the sysop's /O<n> beside a node's, a log-off beside zota-watch or the reports. Each
// run must count, and the tally must end as after the runs one after the other.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/run_binary.h"
#include "testing/shell_command.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

constexpr int kUser = 5;
constexpr int kRounds = 200;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

BinaryResult RunZota(const std::string& directory, const std::string& zota_switch) {
  return RunBinary({ZOTA_BINARY, {zota_switch}, directory});
}

// The board of ZotaFixture beside a second caller directory, the twin, in which every log-off
// runs once: what the store beside it must hold after its runs that met.
class SameUserRunsTest : public ZotaFixture {
 protected:
  SameUserRunsTest() : twin_dir_(twin_.path() + "/node") {
    board_.SetConferences({"General", "Files", "Games"});
    board_.SetUsers({"Ann", "Bob", "Cid", "Dee", "Eve", "Fay"});
    board_.SetLastRead(1, {11, 12, 13, 14, 100, 16});
    board_.SetLastRead(2, {0, 0, 0, 0, 0, 0});
    board_.SetLastRead(3, {1, 1, 1, 1, 77, 1});
    std::filesystem::create_directory(twin_dir_);
    std::string configuration = ReadOwn("ZOTA.CFG");
    configuration.replace(configuration.find(report_path_), report_path_.size(),
                          twin_.path() + "/REPORT.TXT");
    WriteWhole(twin_dir_ + "/ZOTA.CFG", configuration);
    EXPECT_EQ(RunZota(caller_dir_, "/S").exit_code, 0);
    EXPECT_EQ(RunZota(twin_dir_, "/S").exit_code, 0);
  }

  // The caller reads on: conference 1 at every call, conference 2 first at call 50, and
  // conference 3 is left at call 120 (its pointer drops to 0).
  void Read(int call) {
    board_.SetPointer(1, kUser, 100 + call);
    board_.SetPointer(2, kUser, call >= 50 ? 1000 + call : 0);
    board_.SetPointer(3, kUser, call >= 120 ? 0 : 77);
  }

  std::string Tally(const std::string& directory) const {
    return ReadWhole(directory + "/ZOTA" + std::to_string(kUser) + ".DAT");
  }

  TempDir twin_;
  std::string twin_dir_;
};

class SameUserOnManyNodesTest : public SameUserRunsTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(SameUserOnManyNodesTest, EveryLogOffCountsAndTheTallyIsAsAfterOne) {
  const int nodes = GetParam();
  const std::string log_off = "/O" + std::to_string(kUser);
  int failed_runs = 0;
  int differing_rounds = 0;
  for (int call = 1; call <= kRounds; ++call) {
    Read(call);
    std::vector<BinaryResult> results(static_cast<std::size_t>(nodes));
    std::vector<std::thread> runs;
    runs.reserve(results.size());
    for (BinaryResult& result : results) {
      runs.emplace_back([&] { result = RunZota(caller_dir_, log_off); });
    }
    for (std::thread& run : runs) run.join();
    ASSERT_EQ(RunZota(twin_dir_, log_off).exit_code, 0);
    for (const BinaryResult& result : results) {
      if (result.exit_code != 0 || result.out.find("DONE!") == std::string::npos) {
        if (failed_runs++ == 0) ADD_FAILURE() << "call " << call << ": " << result.out;
      }
    }
    if (Tally(caller_dir_) != Tally(twin_dir_) && differing_rounds++ == 0) {
      ADD_FAILURE() << "call " << call << ": " << Tally(caller_dir_) << " against "
                    << Tally(twin_dir_);
    }
  }
  EXPECT_EQ(failed_runs, 0) << "of " << nodes * kRounds;
  EXPECT_EQ(differing_rounds, 0) << "of " << kRounds;
  EXPECT_EQ(Tally(caller_dir_), "1: 100 ; 300 \r\n2: 1050 ; 1200 \r\n");
  EXPECT_FALSE(OwnExists("ZOTA5.WRK"));
}

INSTANTIATE_TEST_SUITE_P(Nodes, SameUserOnManyNodesTest, ::testing::Values(2, 3, 8));

// The interleaving that lost a period's counts when every writer of a user's tally shared its
// working file: A's sync held, B starting meanwhile with a write held, then C beside both.
// strace holds the calls; each run is started by a shell in the background.
class ForcedInterleavingTest : public SameUserRunsTest {
 protected:
  void SetUp() override {
    if (RunShell("command -v strace >/dev/null 2>&1 && strace -o /dev/null true").status != 0) {
      GTEST_SKIP() << "strace is missing or cannot trace here";
    }
  }

  // Runs A and B as the board's nodes would, and `third` 0.4 s after B; returns what each
  // printed, standard error with it, and its exit status, one run a line block.
  std::vector<BinaryResult> RunMeeting(const std::vector<std::string>& third) {
    const std::string log_off = "/O" + std::to_string(kUser);
    std::vector<std::vector<std::string>> commands = {
        {"strace", "-f", "-o", "/dev/null", "-e", "inject=fsync:delay_exit=400000", ZOTA_BINARY,
         log_off},
        {"strace", "-f", "-o", "/dev/null", "-e", "inject=write:delay_exit=600000:when=2",
         ZOTA_BINARY, log_off},
        third};
    const int delays_ms[] = {0, 100, 500};
    std::vector<BinaryResult> results(commands.size());
    std::vector<std::thread> runs;
    runs.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
      runs.emplace_back([&, i] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delays_ms[i]));
        BinaryRun run{commands[i][0],
                      std::vector<std::string>(commands[i].begin() + 1, commands[i].end()),
                      caller_dir_};
        run.errors_into_output = true;
        // A sanitizer build's leak check cannot work under a tracer.
        run.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
        results[i] = RunBinary(run);
      });
    }
    for (std::thread& run : runs) run.join();
    return results;
  }
};

TEST_F(ForcedInterleavingTest, NoCountIsLostWhateverRunsBesideTwoLogOffs) {
  const std::string log_off = "/O" + std::to_string(kUser);
  // A first call is counted everywhere; the runs then meet on the second.
  Read(60);
  ASSERT_EQ(RunZota(caller_dir_, log_off).exit_code, 0);
  ASSERT_EQ(RunZota(twin_dir_, log_off).exit_code, 0);
  const std::string after_first = Tally(twin_dir_);
  Read(80);
  ASSERT_EQ(RunZota(twin_dir_, log_off).exit_code, 0);
  const std::string after_second = Tally(twin_dir_);
  ASSERT_EQ(after_second, "1: 100 ; 180 \r\n2: 1060 ; 1080 \r\n3: 77 ; 77 \r\n");
  // The text report of the tally before the two log-offs meet, and of the one after them.
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    WriteWhole(twin_dir_ + "/ZOTA5.DAT", i == 0 ? after_first : after_second);
    std::filesystem::remove(twin_.path() + "/REPORT.TXT");
    ASSERT_EQ(RunZota(twin_dir_, "/C3").exit_code, 0);
    reports[i] = ReadWhole(twin_.path() + "/REPORT.TXT");
    ASSERT_NE(reports[i].find(" Eve "), std::string::npos) << reports[i];
  }

  static const struct {
    const char* what;
    std::vector<std::string> command;
    // Text the third run's output must hold, either of two (as it saw the tally before or
    // after the two log-offs).
    std::vector<std::string> shows;
  } cases[] = {
      {"a third log-off", {ZOTA_BINARY, "/O5"}, {"DONE!"}},
      {"zota-watch --once", {ZOTA_WATCH_BINARY, "--once"}, {""}},
      {"the statistics", {ZOTA_BINARY, "/C3"}, {"DONE!"}},
      {"zota-report", {ZOTA_REPORT_BINARY, "--format", "csv", "--table", "users"}, {"5,Eve,"}},
  };
  for (const auto& c : cases) {
    WriteOwn("ZOTA5.DAT", after_first);
    std::filesystem::remove(report_path_);
    std::vector<BinaryResult> results = RunMeeting(c.command);
    if (c.command[1] == "/C3") {
      const std::string report = ReadWhole(report_path_);
      EXPECT_TRUE(report == reports[0] || report == reports[1]) << report;
    }
    EXPECT_EQ(results[0].exit_code, 0) << c.what << ": A " << results[0].out;
    EXPECT_NE(results[0].out.find("DONE!"), std::string::npos) << c.what << ": A";
    EXPECT_EQ(results[1].exit_code, 0) << c.what << ": B " << results[1].out;
    EXPECT_NE(results[1].out.find("DONE!"), std::string::npos) << c.what << ": B";
    EXPECT_EQ(results[2].exit_code, 0) << c.what << ": " << results[2].out;
    for (const std::string& shown : c.shows) {
      EXPECT_NE(results[2].out.find(shown), std::string::npos) << c.what << ": " << results[2].out;
    }
    EXPECT_EQ(Tally(caller_dir_), after_second) << c.what;
    EXPECT_FALSE(OwnExists("ZOTA5.WRK")) << c.what;
  }
}

}  // namespace
}  // namespace zota
