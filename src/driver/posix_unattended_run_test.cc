// The built program where nobody set it up right or nobody watches: a batch step with its
// output in a log, cron, a deleted directory, `zota --help` before setup, a signal part-way, a
// terminal too small. Each ends with a clear line and an exit code a script can act on, and
// never waits for a key nobody can press.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/title_line.h"
#include "platform/posix_file_system.h"
#include "stats/collection.h"
#include "testing/run_binary.h"
#include "testing/shell_command.h"
#include "testing/temp_dir.h"
#include "testing/tmux_pane.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

using Rows = std::vector<std::string>;

const std::string kUsage =
    "Usage: zota SWITCH\n"
    "       zota -h | --help | --version\n"
    "Counts the messages the callers of a bulletin board read per conference.\n"
    "\n"
    "  /I        log-on: note the caller on line (record 1 of SFWHOSON.DAT)\n"
    "  /O        log-off: bring the noted caller's tally file up to date\n"
    "  /O<n>     log-off of user n (/O12); the choice for a board with several nodes\n"
    "  /ALL      bring every tally file up to date\n"
    "  /S        setup: make the tally files and start the counting period\n"
    "  /R        reset: start a new counting period\n"
    "  /C1       statistics on the screen\n"
    "  /C2       statistics on the screen and appended to the report file\n"
    "  /C3       statistics appended to the report file\n"
    "  /C        statistics, asking for the display level\n"
    "  /?, HELP  the help screen\n"
    "  -h, --help  this text\n"
    "  --version   the version\n"
    "\n"
    "zota runs in the caller directory: start it in the directory where ZOTA.CFG\n"
    "lies, which also holds its tally files. Switches are not case-sensitive.\n"
    "Exit status: 0 when done, 2 for a bad command line, 255 after a failure.\n"
    "The manual: man zota (zota.1 beside the sources), and README.md.\n";

const std::string kPressAnyKey = "Press any key to return to system";

// The text's lines, as a terminal shows them: each cut into rows of `width`.
Rows Wrapped(const std::string& text, std::size_t width) {
  Rows rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    do {
      std::string row = line.substr(0, width);
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
      line.erase(0, std::min(width, line.size()));
    } while (!line.empty());
    start = end + 1;
  }
  return rows;
}

// A line made of texts at columns (from 1), trailing blanks removed.
std::string RowOf(const std::vector<std::pair<int, std::string>>& placed) {
  std::string row;
  for (const auto& [column, text] : placed) {
    if (row.size() < static_cast<std::size_t>(column - 1)) row.resize(column - 1, ' ');
    row.replace(column - 1, text.size(), text);
  }
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// What a file holds, or nothing while it is not there yet.
std::string ReadIfAny(const std::string& path) {
  return NativeFileExists(path) ? ReadNativeFile(path) : std::string();
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%d %b %y", std::localtime(&now));
  return text;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class UnattendedRunTest : public ::testing::Test {
 protected:
  UnattendedRunTest()
      : caller_dir_(temp_.MakeDirectory("node")),
        scratch_dir_(temp_.MakeDirectory("scratch")),
        board_(temp_.MakeDirectory("board/conf"), temp_.MakeDirectory("board/msgs"),
               temp_.MakeDirectory("board/users")) {}

  // Two conferences, three users, a tally for each and the counting period since 21 Dec 95.
  void MakeBoard() {
    Configure(board_.last_read_dir());
    board_.SetConferences({"General", "Files"});
    board_.SetUsers({"Ann", "Bob", "Cy"});
    board_.SetLastRead(1, {10, 20, 0});
    board_.SetLastRead(2, {5, 0, 7});
    WriteOwn("ZOTA1.DAT", "1: 8 ; 9 \r\n2: 5 ; 5 \r\n");
    WriteOwn("ZOTA2.DAT", "1: 15 ; 18 \r\n");
    WriteOwn("ZOTA3.DAT", "2: 7 ; 7 \r\n");
    WriteOwn("ZOTADATE", " 35054.5 \r\n");
  }
  void Configure(const std::string& last_read_dir) {
    WriteOwn("ZOTA.CFG", "My Board\r\n1\r\n" + temp_.path() + "/REPORT.TXT\r\n" +
                             board_.conference_dir() + "\r\n" + last_read_dir + "\r\n" +
                             board_.user_dir() + "\r\n");
  }
  void WriteOwn(const std::string& name, const std::string& content) const {
    WriteNativeFile(caller_dir_ + "/" + name, content);
  }
  std::string Own(const std::string& name) const { return caller_dir_ + "\\" + name; }

  // zota with `argument` in the caller directory, stdin from /dev/null, stdout and stderr kept
  // apart.
  Outcome Run(const std::string& argument) const {
    BinaryResult result = RunBinary({ZOTA_BINARY, {argument}, caller_dir_});
    return {result.exit_code, result.out, result.err};
  }

  static std::string Title() { return std::string(21, ' ') + std::string(kTitleLine); }
  static std::string Transcript(const Rows& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }
  // The board's statistics as plain lines: the conference report, then the user report.
  static std::string ConferenceLines() {
    return Transcript({
        RowOf({{17, "Message Statistics from 21 Dec 95 to " + Today() + "."}}),
        RowOf({{2, "Msg Area"}, {17, "Conference Name"}, {53, "Msg Read"}, {64, "# Users"}}),
        RowOf({{3, "# 1 "}, {12, "General"}, {54, " 4 "}, {66, " 2 "}}),
        "",
        RowOf({{15, "-= Press the Space Bar or any key to Continue =-"}}),
    });
  }
  static std::string UserLines() {
    return Transcript({
        RowOf({{19, "Users Name"}, {48, "Total Msg Read"}}),
        RowOf({{19, "Ann"}, {53, "1"}}),
        RowOf({{19, "Bob"}, {53, "3"}}),
        "",
        RowOf({{35, "-= END =-"}}),
    });
  }

  std::unique_ptr<TmuxPane> Pane(const std::string& command, int columns = TmuxPane::kColumns,
                                 int rows = TmuxPane::kRows) const {
    return std::make_unique<TmuxPane>(caller_dir_, command, scratch_dir_, columns, rows);
  }

  TempDir temp_;
  std::string caller_dir_;
  std::string scratch_dir_;
  BoardFiles board_;
};

// Help before setup: --help, -h and --version answer without ZOTA.CFG and leave the directory
// as it was; /? keeps the help screen's path, which reads ZOTA.CFG first.
TEST_F(UnattendedRunTest, HelpAndVersionNeedNoConfiguration) {
  static const struct {
    const char* arguments;
    const std::string& out;
  } cases[] = {
      {"--help", kUsage},
      {"-h", kUsage},
      {"--version", "zota 1.0\n"},
  };
  for (bool configured : {false, true}) {
    if (configured) MakeBoard();
    const auto before = std::filesystem::directory_iterator(caller_dir_);
    std::vector<std::string> names_before;
    for (const auto& entry : before) names_before.push_back(entry.path().filename());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.arguments) + (configured ? " with ZOTA.CFG" : ""));
      Outcome outcome = Run(c.arguments);
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.out, c.out);
      EXPECT_EQ(outcome.err, "");
    }
    std::vector<std::string> names_after;
    for (const auto& entry : std::filesystem::directory_iterator(caller_dir_)) {
      names_after.push_back(entry.path().filename());
    }
    EXPECT_EQ(names_after.size(), names_before.size()) << "no ZOTA.LCK, nothing else";
  }
  std::filesystem::remove(caller_dir_ + "/ZOTA.CFG");
  Outcome help_screen = Run("/?");
  EXPECT_EQ(help_screen.status, 255);
  EXPECT_EQ(help_screen.out, "File not found: " + Own("ZOTA.CFG") + "\n" + kPressAnyKey + "\n");
}

// In a terminal the text stays where it was printed, as after any command.
TEST_F(UnattendedRunTest, HelpStaysOnTheTerminal) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  MakeBoard();
  auto pane = Pane(ShellQuote(ZOTA_BINARY) + " --help");
  EXPECT_EQ(pane->WaitForExit(), 0);
  Rows expected = Wrapped(kUsage, TmuxPane::kColumns);
  expected.resize(TmuxPane::kRows);
  EXPECT_EQ(pane->Rows(), expected);
}

TEST_F(UnattendedRunTest, ADeletedCallerDirectoryEndsWithTheFailureReport) {
  const std::string gone = std::filesystem::canonical(temp_.path()).string() + "/gone";
  const std::string out = scratch_dir_ + "/out.txt";
  const std::string err = scratch_dir_ + "/err.txt";
  ShellResult result = RunShell("mkdir " + ShellQuote(gone) + " && cd " + ShellQuote(gone) +
                                " && rmdir " + ShellQuote(gone) + " && " + ShellQuote(ZOTA_BINARY) +
                                " /S </dev/null >" + ShellQuote(out) + " 2>" + ShellQuote(err));
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(ReadNativeFile(out), "Path not found: " + gone + "\n" + kPressAnyKey + "\n");
  EXPECT_EQ(ReadNativeFile(err), "Path not found: " + gone + "\n");
}

// With its output in a log, a run started from a node's terminal never waits for a key: the
// failure report ends the run, and the statistics run through without pausing.
TEST_F(UnattendedRunTest, NoWaitWhenStandardOutputIsNoTerminal) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string log = scratch_dir_ + "/node1.log";
  auto failing = Pane(ShellQuote(ZOTA_BINARY) + " /O12 >>" + ShellQuote(log) + " 2>&1");
  EXPECT_EQ(failing->WaitForExit(), 255) << "waited for a key";
  const std::string failure = "File not found: " + Own("ZOTA.CFG");
  EXPECT_EQ(ReadNativeFile(log), failure + "\n" + kPressAnyKey + "\n" + failure + "\n");

  MakeBoard();
  std::filesystem::remove(log);
  auto report = Pane(ShellQuote(ZOTA_BINARY) + " /C1 >" + ShellQuote(log) + " 2>&1");
  EXPECT_EQ(report->WaitForExit(), 0) << "waited for a key";
  const std::string transcript =
      Transcript({Title(), "Working...  Please Stand-by."}) + ConferenceLines() + UserLines();
  EXPECT_EQ(ReadNativeFile(log), transcript);
}

// A key wait does not read standard input that is no terminal (it may never end), but a
// question still takes its answer from it.
TEST_F(UnattendedRunTest, QuestionsStillReadStandardInput) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string fifo = scratch_dir_ + "/input";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The input stays open with nothing in it for half a minute.
  auto failing = Pane("{ sleep 30 >" + ShellQuote(fifo) + " & } ; " + ShellQuote(ZOTA_BINARY) +
                      " /S <" + ShellQuote(fifo) + "; status=$?; kill $!; (exit $status)");
  EXPECT_EQ(failing->WaitForExit(), 255) << "waited for a key";
  Rows expected = {"File not found: " + Own("ZOTA.CFG"), kPressAnyKey};
  expected.resize(TmuxPane::kRows);
  EXPECT_EQ(failing->Rows(), expected);

  MakeBoard();
  auto asked = Pane("echo 3 | " + ShellQuote(ZOTA_BINARY) + " /C");
  EXPECT_EQ(asked->WaitForExit(), 0);
  EXPECT_NE(ReadNativeFile(temp_.path() + "/REPORT.TXT").find("-= END =-"), std::string::npos);
}

// Standard output sent to /dev/null, as from cron: what failed, and why a log-off counted
// nothing, still reaches standard error. A run that did its work writes nothing there.
TEST_F(UnattendedRunTest, StandardErrorTellsWhatAnUnseenRunCouldNot) {
  const std::string empty = temp_.MakeDirectory("empty");
  const struct {
    const char* what;
    const char* arguments;
    std::function<void()> set_up;
    int status;
    std::string err;  // {caller} and {empty} stand for the directories
  } cases[] = {
      {"/C3 without ZOTADATE", "/C3",
       [this] { std::filesystem::remove(caller_dir_ + "/ZOTADATE"); }, 255,
       "File not found: {caller}\\ZOTADATE\n"},
      {"/O2 with a last-read directory without last-read files", "/O2",
       [this] { Configure(temp_.path() + "/empty"); }, 0,
       "Log-off of user 2 not done: File not found: {empty}\\SFMSG01.LMR (in ZOTA.ERR; the tally "
       "is as it was).\n"},
      {"/O without ZOTA.WHO", "/O", [] {}, 0,
       "User data not found! (File not found: {caller}\\ZOTA.WHO): no tally was updated.\n"},
      {"/C3 after an interrupted reset", "/C3",
       [this] { std::filesystem::rename(caller_dir_ + "/ZOTA2.DAT", caller_dir_ + "/ZOTA2.TMP"); },
       0, std::string(kUnfinishedWalkNotice) + "\n"},
      {"/O2", "/O2", [] {}, 0, ""},
      {"/C3", "/C3", [] {}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(caller_dir_);
    std::filesystem::create_directory(caller_dir_);
    MakeBoard();
    c.set_up();
    Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    std::string err = c.err;
    for (auto [mark, value] :
         {std::pair<std::string, std::string>{"{caller}", caller_dir_}, {"{empty}", empty}}) {
      if (std::size_t at = err.find(mark); at != std::string::npos) {
        err.replace(at, mark.size(), value);
      }
    }
    EXPECT_EQ(outcome.err, err);
  }
  // The notice comes before the statistics on the screen too.
  std::filesystem::rename(caller_dir_ + "/ZOTA1.DAT", caller_dir_ + "/ZOTA1.TMP");
  EXPECT_EQ(Run("/C3").out, std::string(21, ' ') + std::string(kTitleLine) + "\n" +
                                std::string(kUnfinishedWalkNotice) +
                                "\nWorking...  Please Stand-by.\n"
                                "Preparing report...Please stand-by.\nDONE!\n");

  // With a terminal the screen shows the failure, and standard error stays quiet.
  if (!TmuxPane::Available()) return;
  std::filesystem::remove(caller_dir_ + "/ZOTADATE");
  const std::string err = scratch_dir_ + "/terminal-err.txt";
  auto pane = Pane(ShellQuote(ZOTA_BINARY) + " /C3 2>" + ShellQuote(err));
  ASSERT_TRUE(pane->WaitUntil([](const Rows& rows) { return rows[5] == kPressAnyKey; }))
      << ::testing::PrintToString(pane->Rows());
  pane->SendKeys({"Enter"});
  EXPECT_EQ(pane->WaitForExit(), 255);
  EXPECT_EQ(ReadNativeFile(err), "");
}

// A log written without a terminal breaks setup's lines where the screen does: " Creating ZOTA
// data files." does not fit after a long name and begins the next line whole.
TEST_F(UnattendedRunTest, ALogBreaksLinesByTheScreensLineRule) {
  std::string directory = temp_.path() + "/";
  directory += std::string(62 - directory.size() - 12, 'm');
  temp_.MakeDirectory(directory.substr(temp_.path().size() + 1));
  board_.SetConferences({"General"});
  WriteNativeFile(directory + "/SFMSG01.LMR", std::string("\x05\0\0\0", 4));
  Configure(directory);
  Outcome outcome = Run("/S");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, Transcript({Title(), "Opening " + directory + "\\SFMSG01.LMR",
                                     " Creating ZOTA data files.", "DONE!"}));
}

// A started run of the built program whose standard input the test holds open.
class RunningZota {
 public:
  RunningZota(const std::string& directory, const std::string& zota_switch, const std::string& out,
              const std::string& err)
      : out_(out) {
    int input[2];
    if (pipe(input) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out_fd < 0 || err_fd < 0 || chdir(directory.c_str()) != 0) _exit(120);
      dup2(input[0], 0);
      dup2(out_fd, 1);
      dup2(err_fd, 2);
      close(input[1]);
      execl(ZOTA_BINARY, ZOTA_BINARY, zota_switch.c_str(), static_cast<char*>(nullptr));
      _exit(122);
    }
    close(input[0]);
    input_ = input[1];
  }
  ~RunningZota() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(input_);
  }

  // Polls standard output until it holds `text`.
  bool WaitForOutput(const std::string& text) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadIfAny(out_).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // The exit code after `signal_number`; 1000 + the signal when it ended by it, -1 when it did
  // not end.
  int Signal(int signal_number) {
    kill(pid_, signal_number);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string out_;
  pid_t pid_ = -1;
  int input_ = -1;
};

// A signal during setup, reset or /ALL ends the run with what to run again and exit code 255.
// Each is caught where it waits: setup at its question, reset and /ALL for the run lock that
// another run holds. Nothing has changed then.
TEST_F(UnattendedRunTest, ASignalDuringSetupResetOrAllSaysWhatToRunAgain) {
  static const struct {
    const char* zota_switch;
    int signal_number;
    const char* waiting;  // the output's last text while the run waits
  } cases[] = {
      {"/S", SIGINT, "Do you wish to delete the old ZOTA[x].DAT files [y/N]? "},
      {"/R", SIGTERM, "Waiting for another ZOTA run to finish...\n"},
      {"/ALL", SIGHUP, "Waiting for another ZOTA run to finish...\n"},
      {"/S", SIGHUP, "Do you wish to delete the old ZOTA[x].DAT files [y/N]? "},
      {"/R", SIGINT, "Waiting for another ZOTA run to finish...\n"},
  };
  MakeBoard();
  PosixFileSystem files;
  std::unique_ptr<FileLock> other = files.Lock(Own("ZOTA.LCK"), LockMode::kShared, 0);
  ASSERT_NE(other, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zota_switch) + " " + strsignal(c.signal_number));
    const std::string out = scratch_dir_ + "/out.txt";
    const std::string err = scratch_dir_ + "/err.txt";
    std::string tallies = ReadNativeFile(caller_dir_ + "/ZOTA1.DAT");
    std::filesystem::remove(out);
    RunningZota run(caller_dir_, c.zota_switch, out, err);
    ASSERT_TRUE(run.WaitForOutput(c.waiting)) << ReadNativeFile(out);
    EXPECT_EQ(run.Signal(c.signal_number), 255);
    const std::string notice = "Interrupted before " + std::string(c.zota_switch) +
                               " finished: run zota " + c.zota_switch + " again.\n";
    EXPECT_EQ(ReadNativeFile(out), std::string(21, ' ') + std::string(kTitleLine) + "\n" +
                                       c.waiting + (c.zota_switch[1] == 'S' ? "\n" : "") + notice);
    EXPECT_EQ(ReadNativeFile(err), notice);
    EXPECT_EQ(ReadNativeFile(caller_dir_ + "/ZOTA1.DAT"), tallies);
  }
  // Other runs end by the signal, as any program does.
  RunningZota report(caller_dir_, "/C", scratch_dir_ + "/out.txt", scratch_dir_ + "/err.txt");
  ASSERT_TRUE(report.WaitForOutput("(1, 2, or 3)? "));
  EXPECT_EQ(report.Signal(SIGTERM), 1000 + SIGTERM);
}

// Ctrl-C in a terminal: the terminal is put back first, then the line follows the screen.
TEST_F(UnattendedRunTest, CtrlCInATerminalRestoresItAndSaysWhatToRunAgain) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  MakeBoard();
  PosixFileSystem files;
  std::unique_ptr<FileLock> other = files.Lock(Own("ZOTA.LCK"), LockMode::kShared, 0);
  auto pane = Pane(ShellQuote(ZOTA_BINARY) + " /ALL; stty -a | grep -o ' icanon '");
  const std::string title = std::string(21, ' ') + std::string(kTitleLine);
  Rows waiting = {title, "", "Waiting for another ZOTA run to finish..."};
  waiting.resize(TmuxPane::kRows);
  ASSERT_TRUE(pane->WaitForScreen(waiting)) << ::testing::PrintToString(pane->Rows());
  pane->SendKeys({"C-c"});
  // The status kept is that of the last command: the terminal's line mode is back.
  EXPECT_EQ(pane->WaitForExit(), 0);
  // The terminal's cursor stood at the start of the row below the last line: the notice
  // comes after a fresh line.
  Rows ended = {title,
                "",
                "Waiting for another ZOTA run to finish...",
                "",
                "Interrupted before /ALL finished: run zota /ALL again.",
                " icanon"};
  ended.resize(TmuxPane::kRows);
  EXPECT_EQ(pane->Rows(), ended);
}

// Below 80x24 the screen would drop or shift columns: ZOTA says so once and shows plain lines,
// which the terminal wraps whole; the waits for a key stay, for the one who watches.
TEST_F(UnattendedRunTest, ATerminalTooSmallGetsPlainLines) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  MakeBoard();
  auto pane = Pane(ShellQuote(ZOTA_BINARY) + " /C1", 60, 20);
  const std::string today = Today();
  Rows conferences = {
      "The terminal is 60x20, less than 80x24: plain lines follow.",
      Title(),
      "Working...  Please Stand-by.",
      RowOf({{17, "Message Statistics from 21 Dec 95 to " + today.substr(0, 6)}}),
      today.substr(7) + ".",
      RowOf({{2, "Msg Area"}, {17, "Conference Name"}, {53, "Msg Read"}}),
      "# Users",
      RowOf({{3, "# 1 "}, {12, "General"}, {54, " 4 "}}),
      "2",
      "",
      RowOf({{15, "-= Press the Space Bar or any key to Continue"}}),
      "=-",
  };
  Rows shown = conferences;
  shown.resize(20);
  ASSERT_TRUE(pane->WaitForScreen(shown)) << ::testing::PrintToString(pane->Rows());
  pane->SendKeys({"Space"});
  shown = conferences;
  shown.insert(shown.end(), {RowOf({{19, "Users Name"}, {48, "Total Msg"}}), "Read",
                             RowOf({{19, "Ann"}, {53, "1"}}), RowOf({{19, "Bob"}, {53, "3"}}), "",
                             RowOf({{35, "-= END =-"}})});
  shown.resize(20);
  ASSERT_TRUE(pane->WaitForScreen(shown)) << ::testing::PrintToString(pane->Rows());
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

}  // namespace
}  // namespace zota
