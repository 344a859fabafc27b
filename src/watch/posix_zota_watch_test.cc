// zota-watch through the built binary, on boards made and played by zota-board, against a
// twin board where `zota /O<n>` ran after each call.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "board/board_random.h"
#include "testing/run_binary.h"
#include "testing/temp_dir.h"
#include "testing/watcher_process.h"

namespace zota {
namespace {

#ifdef ZOTA_BOARD_BINARY
constexpr char kSettle[] = "0.1";

// A caller directory and a board directory, as zota-board lays a board out.
struct Site {
  Site(const TempDir& temp, const std::string& name)
      : caller(temp.MakeDirectory(name + "/node")), board(temp.MakeDirectory(name + "/board")) {
    WriteConfiguration(board);
  }
  void WriteConfiguration(const std::string& board_dir) const {
    WriteNativeFile(caller + "/ZOTA.CFG", "Board\r\n1\r\n" + caller + "/REPORT.TXT\r\n" +
                                              board_dir + "\r\n" + board_dir + "\r\n" + board_dir +
                                              "\r\n");
  }
  int Board(const std::vector<std::string>& args) const {
    std::vector<std::string> with_dir = args;
    with_dir.insert(with_dir.begin() + 1, board);
    return RunBinary({ZOTA_BOARD_BINARY, with_dir, caller}).exit_code;
  }
  int Zota(const std::string& zota_switch) const {
    return RunBinary({ZOTA_BINARY, {zota_switch}, caller}).exit_code;
  }
  // The tally files (and any working file or set-aside tally) with their bytes.
  std::map<std::string, std::string> Tallies() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(caller)) {
      std::string name = entry.path().filename().string();
      if (name == "ZOTA.CFG" || name == "ZOTA.LCK" || name == "ZOTADATE" || name == "REPORT.TXT") {
        continue;
      }
      try {
        files[name] = ReadNativeFile(entry.path().string());
      } catch (const std::exception&) {
        // A working file renamed into place between the listing and the read.
      }
    }
    return files;
  }

  std::string caller;
  std::string board;
};

class ZotaWatchTest : public ::testing::Test {
 protected:
  ZotaWatchTest() : watched_(temp_, "watched"), twin_(temp_, "twin") {}

  // The same board in both, set up.
  void CreateBoards(int users, int conferences) {
    for (const Site* site : {&watched_, &twin_}) {
      ASSERT_EQ(site->Board({"create", "--users", std::to_string(users), "--conferences",
                             std::to_string(conferences), "--seed", "3"}),
                0);
      ASSERT_EQ(site->Zota("/S"), 0);
    }
  }
  bool CaughtUp() const {
    return WatcherProcess::WaitUntil([&] { return watched_.Tallies() == twin_.Tallies(); });
  }
  static bool SaysWatching(const WatcherProcess& watcher) {
    return WatcherProcess::WaitUntil(
        [&] { return watcher.Out().find(" watching ") != std::string::npos; });
  }

  TempDir temp_;
  Site watched_;
  Site twin_;
};

// One caller's call: logs on, reads in a few conferences; on the twin `zota /O<n>` follows.
// Counts are 1 or more, so no pointer ever goes to 0.
bool PlayCall(const Site& watched, const Site& twin, board::BoardRandom& random, int user,
              int conferences) {
  std::vector<std::vector<std::string>> steps = {{"logon", std::to_string(user)}};
  int reads = 1 + static_cast<int>(random.Below(3));
  for (int i = 0; i < reads; ++i) {
    steps.push_back({"read", std::to_string(user), std::to_string(1 + random.Below(conferences)),
                     std::to_string(1 + random.Below(40))});
  }
  for (const std::vector<std::string>& step : steps) {
    if (watched.Board(step) != 0 || twin.Board(step) != 0) return false;
  }
  return twin.Zota("/O" + std::to_string(user)) == 0;
}

TEST_F(ZotaWatchTest, ADayOfCallsOnFourNodesGivesTheTalliesOfALogOffAfterEachCall) {
  constexpr int kNodes = 4;
  constexpr int kUsers = 40;
  constexpr int kConferences = 8;
  constexpr int kHours = 10;
  CreateBoards(kUsers, kConferences);
  WatcherProcess watcher(watched_.caller, {"--settle", kSettle}, temp_.path());
  ASSERT_TRUE(SaysWatching(watcher)) << watcher.Err();

  for (int hour = 1; hour <= kHours; ++hour) {
    // The watcher is held while the calls of an hour are played, as a settle time longer than
    // any call would hold it: on a loaded machine the steps of one call may lie further apart
    // than the test's short settle time, and a catch-up between them would rightly start a
    // conference first read in that call from the middle of the call.
    watcher.Signal(SIGSTOP);
    // Each node has its own callers; the four calls of an hour run at once.
    std::vector<pid_t> nodes;
    for (int node = 0; node < kNodes; ++node) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        board::BoardRandom random(hour * 16 + node);
        int user = 1 + node + kNodes * static_cast<int>(random.Below(kUsers / kNodes));
        _exit(PlayCall(watched_, twin_, random, user, kConferences) ? 0 : 1);
      }
      nodes.push_back(pid);
    }
    for (pid_t pid : nodes) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "hour " << hour;
    }
    watcher.Signal(SIGCONT);
    ASSERT_TRUE(CaughtUp()) << "hour " << hour << "\n" << watcher.Err();
    if (hour == kHours / 2) {
      // A new counting period while it runs: it goes on from the new start pointers.
      ASSERT_EQ(watched_.Zota("/R"), 0);
      ASSERT_EQ(twin_.Zota("/R"), 0);
      ASSERT_EQ(watched_.Tallies(), twin_.Tallies());
    }
  }
  watcher.Signal(SIGTERM);
  EXPECT_EQ(watcher.Wait(), 0);
  EXPECT_EQ(watcher.Err(), "");
  // The start line, then one line per catch-up that replaced tallies.
  std::string out = watcher.Out();
  std::regex line(
      R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (watching .* for SFMSGnn\.LMR and SFMCONF\.DAT, settle time 0\.1 s|replaced 1 tally: user \d+|replaced \d+ tallies: users( \d+)+)\n)");
  std::size_t lines = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
    lines += it->length();
  }
  EXPECT_EQ(lines, out.size()) << out;
  EXPECT_EQ(out.find(" watching "), 19u) << out;
}

// A change to every user with a positive pointer in one conference: the catch-up writes about
// three hundred tallies, one by one, and the signal comes while it does.
TEST_F(ZotaWatchTest, SigtermDuringACatchUpLosesNothing) {
  CreateBoards(1000, 10);
  std::map<std::string, std::string> before = watched_.Tallies();
  WatcherProcess watcher(watched_.caller, {"--settle", kSettle}, temp_.path());
  ASSERT_TRUE(SaysWatching(watcher)) << watcher.Err();

  for (const Site* site : {&watched_, &twin_}) {
    std::string path = site->board + "/SFMSG01.LMR";
    std::string records = ReadNativeFile(path);
    for (std::size_t at = 0; at + 4 <= records.size(); at += 4) {
      // Little-endian; the board's pointers are small and positive or 0.
      if (records[at] != 0 || records[at + 1] != 0) records[at + 2] = 1;
    }
    WriteNativeFile(path, records);
  }
  // Only moved pointers: /ALL on the twin gives what a log-off of every user would.
  ASSERT_EQ(twin_.Zota("/ALL"), 0);
  ASSERT_TRUE(WatcherProcess::WaitUntil([&] { return watched_.Tallies() != before; }));
  watcher.Signal(SIGTERM);
  EXPECT_EQ(watcher.Wait(), 0);
  EXPECT_EQ(watcher.Err(), "");
  EXPECT_EQ(watched_.Tallies(), twin_.Tallies());
}

TEST_F(ZotaWatchTest, SigtermDuringTheSettleTimeRunsThePendingCatchUp) {
  CreateBoards(10, 3);
  WatcherProcess watcher(watched_.caller, {"--settle", "60"}, temp_.path());
  ASSERT_TRUE(SaysWatching(watcher)) << watcher.Err();
  board::BoardRandom random(5);
  ASSERT_TRUE(PlayCall(watched_, twin_, random, 7, 3));
  // The writes queued their events before the signal is sent: the change is pending.
  watcher.Signal(SIGINT);
  EXPECT_EQ(watcher.Wait(std::chrono::seconds(5)), 0);
  EXPECT_EQ(watched_.Tallies(), twin_.Tallies());
}

TEST_F(ZotaWatchTest, AVanishedLastReadDirectoryIsWaitedForAndNeverReadAsZeros) {
  CreateBoards(10, 3);
  WatcherProcess watcher(watched_.caller, {"--settle", kSettle}, temp_.path());
  ASSERT_TRUE(SaysWatching(watcher)) << watcher.Err();
  std::map<std::string, std::string> before = watched_.Tallies();

  // The emulator's drive goes away; the board goes on there meanwhile.
  std::string away = watched_.board + ".away";
  std::filesystem::rename(watched_.board, away);
  ASSERT_TRUE(WatcherProcess::WaitUntil([&] { return watcher.Err() != ""; }));
  EXPECT_EQ(watcher.Err(), "zota-watch: the last-read directory " + watched_.board +
                               " is not there; waiting for it\n");
  board::BoardRandom random(8);
  Site moved = watched_;
  moved.board = away;
  ASSERT_TRUE(PlayCall(moved, twin_, random, 4, 3));
  usleep(300'000);
  EXPECT_EQ(watched_.Tallies(), before);

  std::filesystem::rename(away, watched_.board);
  EXPECT_TRUE(CaughtUp()) << watcher.Err();
  watcher.Signal(SIGTERM);
  EXPECT_EQ(watcher.Wait(), 0);
  EXPECT_EQ(watcher.Err(), "zota-watch: the last-read directory " + watched_.board +
                               " is not there; waiting for it\n"
                               "zota-watch: the board's files are there again; counting goes on\n");
}

TEST_F(ZotaWatchTest, SighupReadsZotaCfgAgain) {
  CreateBoards(10, 3);
  WatcherProcess watcher(watched_.caller, {"--settle", kSettle}, temp_.path());
  ASSERT_TRUE(SaysWatching(watcher)) << watcher.Err();
  // ZOTA.CFG now names the twin's board, a copy of the board that has gone on without it.
  board::BoardRandom random(9);
  Site on_twin = watched_;
  on_twin.board = twin_.board;
  ASSERT_TRUE(PlayCall(on_twin, twin_, random, 2, 3));
  watched_.WriteConfiguration(twin_.board);
  watcher.Signal(SIGHUP);
  EXPECT_TRUE(CaughtUp()) << watcher.Err();
  watcher.Signal(SIGTERM);
  EXPECT_EQ(watcher.Wait(), 0);
  EXPECT_NE(watcher.Out().find(" watching " + twin_.board + " for"), std::string::npos)
      << watcher.Out();
}

// The kernel's own refusals, as a user out of inotify watches or instances meets them.
TEST_F(ZotaWatchTest, InotifyRefusingAtStartIsAFailureNamingTheLimit) {
  if (RunBinary({"strace", {"-o", "/dev/null", "true"}}).exit_code != 0) {
    GTEST_SKIP() << "no strace that can trace here, to make inotify refuse";
  }
  CreateBoards(3, 1);
  struct Case {
    const char* inject;
    std::string err;
  } cases[] = {
      {"inotify_add_watch:error=ENOSPC",
       "zota-watch: cannot watch " + watched_.board +
           ": no inotify watch is left for this user (raise fs.inotify.max_user_watches)\n"},
      {"inotify_init1:error=EMFILE",
       "zota-watch: cannot start inotify: no inotify instance is left for this user (raise "
       "fs.inotify.max_user_instances)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inject);
    BinaryRun traced{"strace",
                     {"-f", "-o", "/dev/null", "-e", std::string("inject=") + c.inject,
                      ZOTA_WATCH_BINARY, "--settle", kSettle},
                     watched_.caller};
    // A sanitizer build's leak check cannot run under ptrace, and says so on standard error.
    traced.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    BinaryResult run = RunBinary(traced);
    EXPECT_EQ(run.exit_code, 255);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// What it says and how it ends when it cannot start, and --once.
TEST_F(ZotaWatchTest, RefusesWithoutSetupAndTakesOnlyItsOptions) {
  const std::string usage =
      "Usage: zota-watch [--once] [--settle SECONDS] [--dir DIR]\n"
      "       zota-watch -h | --help | --version\n";
  const std::string cfg = watched_.caller + "\\ZOTA.CFG";
  const std::string date = watched_.caller + "\\ZOTADATE";
  const std::string first = watched_.board + "\\SFMSG01.LMR";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exit_code;
    std::string err;
  } cases[] = {
      {"bad option", {"--bogus"}, 2, "zota-watch: unknown option '--bogus'\n" + usage},
      {"settle not a number",
       {"--settle", "soon"},
       2,
       "zota-watch: --settle takes seconds above 0 (at most 86400), not 'soon'\n" + usage},
      {"settle 0",
       {"--settle=0"},
       2,
       "zota-watch: --settle takes seconds above 0 (at most 86400), not '0'\n" + usage},
      {"dir without a value", {"--once", "--dir"}, 2, "zota-watch: --dir needs a value\n" + usage},
      {"no ZOTADATE",
       {"--once"},
       255,
       "zota-watch: File not found: " + date + "\nzota-watch: the tallies are not set up in " +
           watched_.caller + "; run 'zota /S' there first\n"},
      {"no ZOTADATE, watching",
       {},
       255,
       "zota-watch: File not found: " + date + "\nzota-watch: the tallies are not set up in " +
           watched_.caller + "; run 'zota /S' there first\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatcherProcess watcher(watched_.caller, c.args, temp_.path());
    EXPECT_EQ(watcher.Wait(), c.exit_code);
    EXPECT_EQ(watcher.Err(), c.err);
    EXPECT_EQ(watcher.Out(), "");
  }

  // Set up on a board whose last-read files are not there: --once fails as /ALL does.
  ASSERT_EQ(watched_.Board({"create", "--users", "5", "--conferences", "2"}), 0);
  ASSERT_EQ(watched_.Zota("/S"), 0);
  for (int c : {1, 2})
    std::filesystem::remove(watched_.board + "/SFMSG0" + std::to_string(c) + ".LMR");
  {
    WatcherProcess watcher(watched_.caller, {"--once"}, temp_.path());
    EXPECT_EQ(watcher.Wait(), 255);
    EXPECT_EQ(watcher.Err(), "zota-watch: File not found: " + first +
                                 "\nzota-watch: ZOTA.CFG item 5 (the last-read directory) is \"" +
                                 watched_.board + "\".\n");
  }
  // --dir from elsewhere; --help and --version without ZOTA.CFG.
  ASSERT_EQ(watched_.Board({"create", "--users", "5", "--conferences", "2"}), 0);
  ASSERT_EQ(watched_.Board({"read", "3", "2", "4"}), 0);
  {
    WatcherProcess watcher(temp_.path(), {"--once", "--dir", watched_.caller}, temp_.path());
    EXPECT_EQ(watcher.Wait(), 0);
    EXPECT_EQ(watcher.Err(), "");
    EXPECT_NE(watcher.Out().find(" replaced 1 tally: user 3\n"), std::string::npos)
        << watcher.Out();
  }
  std::filesystem::remove(cfg.substr(0, cfg.size() - 9) + "/ZOTA.CFG");
  {
    WatcherProcess watcher(watched_.caller, {}, temp_.path());
    EXPECT_EQ(watcher.Wait(), 255);
    EXPECT_EQ(watcher.Err(), "zota-watch: File not found: " + cfg + "\n");
  }
  for (const char* option : {"--help", "--version"}) {
    WatcherProcess watcher(watched_.caller, {option}, temp_.path());
    EXPECT_EQ(watcher.Wait(), 0);
    EXPECT_EQ(watcher.Err(), "");
    EXPECT_EQ(watcher.Out().rfind(option == std::string("--help") ? usage : "zota-watch 1.0\n", 0),
              0u)
        << watcher.Out();
  }
}
#endif  // ZOTA_BOARD_BINARY

}  // namespace
}  // namespace zota
