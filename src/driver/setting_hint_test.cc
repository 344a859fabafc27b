/*
 * Checks the hint in two ways. A table first passes made-up failures and configurations straight
 * to FindSettingHint and compares the resulting line. The fixture then builds a small board in a
 * temporary directory, writes a ZOTA.CFG with one mistake in it, runs the built programs from the
 * caller directory, and compares exit code, standard output and standard error in full. The
 * configuration has to be written before each run that depends on it, because the programs read it
 * from their working directory.
 */
#include "driver/setting_hint.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "console/title_line.h"
#include "testing/run_binary.h"
#include "testing/watcher_process.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

const std::string kPressAnyKey = "Press any key to return to system";
// The drive is quoted as the item spells it, so this text serves only items with a capital C:. The
// table's lower-case row writes out its own text with "c:".
const std::string kDriveC =
    "\"C:\" is a DOS drive: give the Linux directory that the emulator shows as C:";
const std::string kReadOnly = "The file system is mounted read-only.";

// The rows pin down when a directory item counts as the source of a name. The whole directory must
// match, so "/srv/conf2\SFMCONF.DAT" does not belong to "/srv/conf". Where several items hold the
// same directory the file name decides: SFMSG12.LMR gives item 5. ZOTA.LCK, the program's own
// file, gives no hint even when its directory is also item 6.
TEST(SettingHintTest, NamesTheItemTheFailingNameCameFrom) {
  // Item 6 equals the caller directory handed to FindSettingHint below. This lets the rows tell a
  // board file there (SFWHOSON.DAT, item 6) from the program's own files (ZOTA.LCK, ZOTA12.WRK).
  const ConfigurationFile board = {
      "/srv/node1\\ZOTA.CFG",
      {"Board", "1", "/srv/ZOTA.RPT", "/srv/conf", "/srv/msgs/", "/srv/node1"}};
  // Items 4 to 6 one directory, which is also the caller directory.
  const ConfigurationFile one_directory = {"/srv/bbs\\ZOTA.CFG",
                                           {"Board", "1", "R", "/srv/bbs", "/srv/bbs", "/srv/bbs"}};
  // With an empty directory the joined name is just the separator and the file, "\SFMSG01.LMR".
  // The shift is given as the cause only when the failing name came from the empty item or one
  // after it; a failure under item 4 gets the setting alone.
  const ConfigurationFile empty_item_5 = {
      "/srv/node1\\ZOTA.CFG", {"Board", "1", "/srv/ZOTA.RPT", "/srv/conf", "", "/srv/users"}};
  const ConfigurationFile one_item = {"/srv/node1\\ZOTA.CFG", {"Board"}};
  const struct {
    const char* what;
    ConfigurationFile file;
    Failure failure;
    // nullopt means that no hint may be given at all, which differs from a hint whose cause is
    // empty.
    std::optional<std::string> hint;
  } cases[] = {
      {"the report file", board, Failure(kPermissionDenied, "/srv/ZOTA.RPT"),
       "ZOTA.CFG item 3 (the report file) is \"/srv/ZOTA.RPT\"."},
      {"a board's file", board, Failure(kDeviceIoError, "/srv/conf\\SFMCONF.DAT"),
       "ZOTA.CFG item 4 (the conference directory) is \"/srv/conf\"."},
      {"a directory item ending in a separator", board,
       Failure(kPathNotFound, "/srv/msgs/\\SFMSG01.LMR"),
       "ZOTA.CFG item 5 (the last-read directory) is \"/srv/msgs/\"."},
      {"a name that only begins like the directory", board,
       Failure(kPathNotFound, "/srv/conf2\\SFMCONF.DAT"), std::nullopt},
      {"a file of the board in the caller directory", board,
       Failure(kInputPastEndOfFile, "/srv/node1\\SFWHOSON.DAT"),
       "ZOTA.CFG item 6 (the user directory) is \"/srv/node1\"."},
      {"ZOTA's own file in a caller directory that is a board's directory", board,
       Failure(kPermissionDenied, "/srv/node1\\ZOTA.LCK"), std::nullopt},
      {"one directory for all: the file tells the item", one_directory,
       Failure(kPathFileAccessError, "/srv/bbs\\SFMSG12.LMR"),
       "ZOTA.CFG item 5 (the last-read directory) is \"/srv/bbs\"."},
      {"an empty item names the root", empty_item_5, Failure(kFileNotFound, "\\SFMSG01.LMR"),
       "ZOTA.CFG item 5 (the last-read directory) is \"\". Item 5 is empty: the items after it "
       "moved by one."},
      {"an empty item after the item named", empty_item_5,
       Failure(kPathNotFound, "/srv/conf\\SFMCONF.DAT"),
       "ZOTA.CFG item 4 (the conference directory) is \"/srv/conf\"."},
      {"a drive in lower case",
       {"n\\ZOTA.CFG", {"B", "1", "c:\\ZOTA.RPT", "c:\\conf", "m", "u"}},
       Failure(kPathNotFound, "c:\\conf\\SFMCONF.DAT"),
       "ZOTA.CFG item 4 (the conference directory) is \"c:\\conf\". \"c:\" is a DOS drive: give "
       "the Linux directory that the emulator shows as c:"},
      {"a read-only mount, told before a drive",
       {"n\\ZOTA.CFG", {"B", "1", "C:\\ZOTA.RPT", "c", "m", "u"}},
       Failure::ReadOnlyFileSystem("C:\\ZOTA.RPT"),
       "ZOTA.CFG item 3 (the report file) is \"C:\\ZOTA.RPT\". " + kReadOnly},
      {"the caller directory on a read-only mount", board,
       Failure::ReadOnlyFileSystem("/srv/node1\\ZOTA12.WRK"),
       "The caller directory is \"/srv/node1\". " + kReadOnly},
      {"a read-only mount elsewhere", board, Failure::ReadOnlyFileSystem("/srv/out/BULLETIN.TXT"),
       std::nullopt},
      {"a failure naming no file", board, Failure(kOutOfMemory), std::nullopt},
      {"ZOTA.CFG missing", {}, Failure(kFileNotFound, "/srv/node1\\ZOTA.CFG"), std::nullopt},
      {"ZOTA.CFG of one item", one_item, Failure(kInputPastEndOfFile, "/srv/node1\\ZOTA.CFG"),
       "ZOTA.CFG holds 1 item, not six. Item 2 (a number that is not used) and the items after "
       "it are missing."},
  };
  for (const auto& c : cases) {
    std::optional<SettingHint> hint = FindSettingHint(c.failure, c.file, "/srv/node1");
    // Must stop the test on a mismatch, since the comparison below reads c.hint whenever a hint
    // came back. The message shows an unexpected hint's text.
    ASSERT_EQ(hint.has_value(), c.hint.has_value()) << c.what << (hint ? ": " + hint->Line() : "");
    if (hint) {
      EXPECT_EQ(hint->Line(), *c.hint) << c.what;
    }
  }
}

// The built program, run as a batch step, beside a board of its own. ZOTA.CFG names the board
// from the caller directory ("../board/conf"), so that no row depends on where the test runs.
class SettingHintRunTest : public ::testing::Test {
 protected:
  // The caller directory "node" and "board" lie side by side under the temporary directory, which
  // is what makes "../board/conf" resolve from the run's working directory.
  SettingHintRunTest()
      : caller_dir_(temp_.MakeDirectory("node")),
        board_(temp_.MakeDirectory("board/conf"), temp_.MakeDirectory("board/msgs"),
               temp_.MakeDirectory("board/users")) {
    // Two conferences, two users and two last-read lists of two numbers: enough of a board for a
    // plain /S run to succeed, as the tests below assert before they break something.
    board_.SetConferences({"General", "Files"});
    board_.SetUsers({"Ann", "Bob"});
    board_.SetLastRead(1, {10, 20});
    board_.SetLastRead(2, {5, 0});
  }

  // ZOTA.CFG of these items, one a line.
  void Configure(const std::vector<std::string>& items) const {
    // An empty string still writes its line end, so it becomes a blank line and thus an empty
    // item. Tests use this to shift the later items by one.
    std::string content;
    for (const std::string& item : items) content += item + "\r\n";
    WriteNativeFile(caller_dir_ + "/ZOTA.CFG", content);
  }
  static std::vector<std::string> Items(const std::string& report, const std::string& conference,
                                        const std::string& last_read) {
    return {"My Board", "1", report, conference, last_read, kUsers};
  }
  static constexpr char kReport[] = "../ZOTA.RPT";
  static constexpr char kConf[] = "../board/conf";
  static constexpr char kMsgs[] = "../board/msgs";
  static constexpr char kUsers[] = "../board/users";

  static std::string TitleBar() { return std::string(21, ' ') + std::string(kTitleLine); }

  // Declaration order matters: caller_dir_ and board_ are initialised from temp_, so it must stay
  // first.
  TempDir temp_;
  std::string caller_dir_;
  BoardFiles board_;
};

// The rows of a hint whose setting fits on one: the cause on the setting's row when it fits there.
std::vector<std::string> HintRows(const std::string& setting, const std::string& cause) {
  // The 1 is the space between the two, and a line of exactly kColumns still fits. kReadOnly has
  // 37 characters, so it shares the row with a setting of up to kColumns - 38. The length of the
  // temporary path decides this for the caller directory, hence the computation instead of fixed
  // rows.
  if (setting.size() + 1 + cause.size() <= Screen::kColumns) return {setting + " " + cause};
  return {setting, cause};
}

std::vector<std::string> Joined(std::vector<std::string> rows,
                                const std::vector<std::string>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// The expected result of one run. ExpectRun uses only what, out and err; items and zota_switch
// serve the loops that build the command, and stay empty where a test configures or starts the
// program itself.
struct HintCase {
  const char* what;
  std::vector<std::string> items;
  std::string zota_switch;
  std::vector<std::string> out;  // standard output, one row a line
  std::vector<std::string> err;
};

void ExpectRun(const HintCase& c, const BinaryRun& run) {
  SCOPED_TRACE(c.what);
  BinaryResult result = RunBinary(run);
  // Each run checked here is meant to fail, so the exit code is fixed rather than part of the
  // case.
  EXPECT_EQ(result.exit_code, 255);
  std::string out, err;
  // An empty list expects an empty stream, so output on the wrong stream fails too.
  for (const std::string& line : c.out) out += line + "\n";
  for (const std::string& line : c.err) err += line + "\n";
  EXPECT_EQ(result.out, out);
  EXPECT_EQ(result.err, err);
}

TEST_F(SettingHintRunTest, TheFailureReportNamesTheSettingAndTheLikelyCause) {
  const std::string cfg = caller_dir_ + "\\ZOTA.CFG";
  const std::string drive_setting =
      "ZOTA.CFG item 4 (the conference directory) is \"C:\\BBS\\CONF\".";
  // The blank third line moves the report file's name into item 4, where it is taken for the
  // conference directory. The program therefore looks for "../ZOTA.RPT\SFMCONF.DAT".
  const std::string shifted =
      "ZOTA.CFG item 4 (the conference directory) is \"../ZOTA.RPT\". Item 3 is empty: the items "
      "after it moved by one.";
  // The run ends while ZOTA.CFG is being read, so its expected screen has no title bar, unlike the
  // other rows.
  const std::string five =
      "ZOTA.CFG holds 5 items, not six. Item 6 (the user directory) is missing.";
  const std::string typo = "ZOTA.CFG item 5 (the last-read directory) is \"../board/msgsx\".";
  // Standard error gets setting and cause on one line, while the screen splits them when they do
  // not fit one row. The key prompt belongs to standard output alone.
  const HintCase cases[] = {
      {"a DOS drive left in",
       Items(kReport, "C:\\BBS\\CONF", kMsgs),
       "/S",
       {TitleBar(), "Path not found: C:\\BBS\\CONF\\SFMCONF.DAT", drive_setting, kDriveC,
        kPressAnyKey},
       {"Path not found: C:\\BBS\\CONF\\SFMCONF.DAT", drive_setting + " " + kDriveC}},
      {"a blank line after item 2",
       {"My Board", "1", "", kReport, kConf, kMsgs, kUsers},
       "/S",
       {TitleBar(), "Path not found: ../ZOTA.RPT\\SFMCONF.DAT",
        "ZOTA.CFG item 4 (the conference directory) is \"../ZOTA.RPT\".",
        "Item 3 is empty: the items after it moved by one.", kPressAnyKey},
       {"Path not found: ../ZOTA.RPT\\SFMCONF.DAT", shifted}},
      {"five items only",
       {"My Board", "1", kReport, kConf, kMsgs},
       "/S",
       {"Input past end of file: " + cfg, five, kPressAnyKey},
       {"Input past end of file: " + cfg, five}},
      {"a mistyped directory: the setting alone",
       Items(kReport, kConf, "../board/msgsx"),
       "/ALL",
       {TitleBar(), "Path not found: ../board/msgsx\\SFMSG01.LMR", typo, kPressAnyKey},
       {"Path not found: ../board/msgsx\\SFMSG01.LMR", typo}},
  };
  for (const HintCase& c : cases) {
    Configure(c.items);
    ExpectRun(c, {ZOTA_BINARY, {c.zota_switch}, caller_dir_});
  }
}

// The program run in a mount namespace of its own in which `directory` is mounted read-only
// over itself: nothing of the mount outlives the run.
BinaryRun OnReadOnlyMount(const std::string& directory, const std::vector<std::string>& command,
                          const std::string& where) {
  // The second "sh" becomes $0 and the directory $1. After the mount, shift drops the directory
  // and exec replaces the shell with the command, so the caller sees the command's own exit code.
  // The && chain keeps the command from running on a writable directory if the mount fails.
  std::vector<std::string> args = {"-m", "sh",
                                   "-c", "mount --bind -o ro \"$1\" \"$1\" && shift && exec \"$@\"",
                                   "sh", directory};
  args.insert(args.end(), command.begin(), command.end());
  return {"unshare", args, where};
}

TEST_F(SettingHintRunTest, AReadOnlyMountIsToldAsSuch) {
  const std::string reports = temp_.MakeDirectory("reports");
  // The inner shell gets the directory as $0, and "!" turns a refused touch into exit code 0. Zero
  // thus means both that the mount was made and that it refuses writes; a failing unshare or mount
  // gives another code and skips the test.
  const BinaryResult probe = RunBinary(OnReadOnlyMount(
      reports, {"sh", "-c", "! touch \"$0/probe\" 2>/dev/null", reports}, caller_dir_));
  if (probe.exit_code != 0) {
    GTEST_SKIP() << "no read-only bind mount can be made here (it needs root and unshare -m)";
  }
  const std::string report = "../reports/ZOTA.RPT";
  Configure(Items(report, kConf, kMsgs));
  // Run with everything writable, to show that the configuration and board work and that the
  // failures below come from the mount.
  ASSERT_EQ(RunBinary({ZOTA_BINARY, {"/S"}, caller_dir_}).exit_code, 0);

  const std::string report_setting = "ZOTA.CFG item 3 (the report file) is \"" + report + "\".";
  const std::string caller_setting = "The caller directory is \"" + caller_dir_ + "\".";
  // The lock file is the program's own, so the hint names the caller directory instead of a
  // ZOTA.CFG item.
  const std::string lock_denied = "Permission denied: " + caller_dir_ + "\\ZOTA.LCK";
  const struct {
    HintCase run;
    std::string read_only;  // the directory mounted read-only
  } cases[] = {
      {{"the report file's directory",
        {},
        "/C3",
        {TitleBar(), "Working...  Please Stand-by.", "Preparing report...Please stand-by.",
         "Permission denied: " + report, report_setting, kReadOnly, kPressAnyKey},
        {"Permission denied: " + report, report_setting + " " + kReadOnly}},
       reports},
      {{"the caller directory",
        {},
        "/R",
        Joined(Joined({TitleBar(), lock_denied}, HintRows(caller_setting, kReadOnly)),
               {kPressAnyKey}),
        {lock_denied, caller_setting + " " + kReadOnly}},
       caller_dir_},
  };
  for (const auto& c : cases) {
    ExpectRun(c.run, OnReadOnlyMount(c.read_only, {ZOTA_BINARY, c.run.zota_switch}, caller_dir_));
  }
}

TEST_F(SettingHintRunTest, TheWatcherAndTheReportGiveTheSameHints) {
  const std::string drive_setting =
      "ZOTA.CFG item 5 (the last-read directory) is \"C:\\BBS\\MSGS\".";
  Configure(Items(kReport, kConf, kMsgs));
  // A good run comes first, before the last-read directory is spoilt.
  ASSERT_EQ(RunBinary({ZOTA_BINARY, {"/S"}, caller_dir_}).exit_code, 0);

  Configure(Items(kReport, kConf, "C:\\BBS\\MSGS"));
  ExpectRun({"zota-watch --once",
             {},
             "",
             {},
             {"zota-watch: Path not found: C:\\BBS\\MSGS\\SFMSG01.LMR",
              "zota-watch: " + drive_setting + " " + kDriveC}},
            {ZOTA_WATCH_BINARY, {"--once"}, caller_dir_});
  // Watching, it waits for the directory, and says once why it may never come.
  {
    // The block ends the watcher's lifetime before ZOTA.CFG is rewritten for the report.
    WatcherProcess watcher(caller_dir_, {"--settle", "0.1"}, temp_.path());
    const std::string waiting =
        "zota-watch: the last-read directory C:\\BBS\\MSGS is not there; waiting for it\n";
    // Waits until something follows the waiting line, since a signal sent earlier could end the
    // watcher before it gives the hint.
    EXPECT_TRUE(WatcherProcess::WaitUntil([&] { return watcher.Err().size() > waiting.size(); }));
    watcher.Signal(SIGTERM);
    EXPECT_EQ(watcher.Wait(), 0);
    // Comparing the whole text also proves that neither line was repeated.
    EXPECT_EQ(watcher.Err(), waiting + "zota-watch: " + drive_setting + " " + kDriveC + "\n");
  }

  // The same shift by a blank item 3 as in the zota run, now told by zota-report under its own
  // prefix.
  Configure({"My Board", "1", "", kReport, kConf, kMsgs, kUsers});
  ExpectRun({"zota-report",
             {},
             "",
             {},
             {"zota-report: Path not found: ../ZOTA.RPT\\SFMCONF.DAT",
              "zota-report: ZOTA.CFG item 4 (the conference directory) is \"../ZOTA.RPT\". Item 3 "
              "is empty: the items after it moved by one."}},
            {ZOTA_REPORT_BINARY, {}, caller_dir_});
}

}  // namespace
}  // namespace zota
