/*
 * Checks the driver at three levels: the parsing of the tail, whole runs against an in-memory
 * screen and a scripted keyboard, and the built program run without a terminal. The fixture
 * supplies the caller directory with its ZOTA.CFG, the screen and the keyboard. Tests that change
 * the configuration rewrite or remove that file before they run anything. Screen contents are
 * compared row by row, with rows and columns counted from 1.
 */
#include "driver/program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/title.h"
#include "testing/help_lines.h"
#include "testing/run_binary.h"
#include "testing/snapshot_keyboard.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

TEST(MakeSwitchTest, Table) {
  // Only leading blanks go: "/I " keeps its trailing one and "\t/S" its tab, so neither matches a
  // switch later. In "/cäx" the bytes of the "ä" lie outside a-z and pass through unchanged.
  static const struct {
    const char* tail;
    const char* expected;
  } cases[] = {
      {"/i", "/I"},       {"help", "HELP"},   {"   /S", "/S"},  {"/all", "/ALL"},
      {"/c2", "/C2"},     {"/I ", "/I "},     {"\t/S", "\t/S"}, {"", ""},
      {"/o 12", "/O 12"}, {"/s\rjunk", "/S"}, {"/cäx", "/CäX"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeSwitch(c.tail), c.expected) << "tail: [" << c.tail << "]";
  }
  // The length 4 carries the NUL and the "x" into the string; without it the literal would end at
  // "/r" and the cut would go untested.
  EXPECT_EQ(MakeSwitch(std::string("/r\0x", 4)), "/R");
  EXPECT_EQ(CommandTail({"/O", "12"}), "/O 12");
  EXPECT_EQ(CommandTail({}), "");
}

const std::vector<std::string>& kHelpLines = ExpectedHelpLines();

class DriverTest : public ZotaFixture {};

TEST_F(DriverTest, HelpShowsOnThePlainScreenAndStays) {
  for (const char* tail : {"/?", "HELP", "help", "  /?"}) {
    // A new screen for each tail, so that rows, colours and beeps left by the run before cannot
    // satisfy the checks.
    screen_ = Screen();
    EXPECT_EQ(Run(tail), 0) << tail;
    for (int row = 1; row <= 17; ++row) EXPECT_EQ(Row(row), kHelpLines[row - 1]) << tail;
    for (int row = 18; row <= 25; ++row) EXPECT_EQ(Row(row), "") << tail;
    EXPECT_EQ(screen_.At(5, 1).foreground, 15);
    EXPECT_EQ(screen_.foreground(), 7);
    EXPECT_EQ(screen_.background(), 0);
    EXPECT_EQ(screen_.beeps(), 0);
  }
  // Help returns at once, without the pause that "Nothing to do!" makes before it clears the
  // screen.
  EXPECT_TRUE(keyboard_.pauses().empty());
}

TEST_F(DriverTest, NothingToDoShowsHelpInsideTheOperationScreenThenClears) {
  // Near misses of real switches. /ALL, /S, /R, /I and HELP must match whole, so "/ALLX",
  // "/SETUP", "/RESET", "/I " and "HELP " all fall through, whereas /O and /C would accept
  // whatever follows them.
  for (const char* tail : {"", "/I ", "HELP ", "/ALLX", "/ALL2", "/SETUP", "/RESET", "\t/S", "X"}) {
    // The run clears the screen before it returns, so the help can only be checked in the copy
    // this keyboard takes at the pause.
    SnapshotKeyboard keyboard(screen_);
    RunContext context{files_, screen_, keyboard, clock_, threads_, caller_dir_};
    // The screen is kept from tail to tail and its beep count goes on rising, so the check is on
    // the difference.
    int beeps_before = screen_.beeps();
    EXPECT_EQ(RunProgram(context, tail), 0) << tail;
    ASSERT_EQ(keyboard.pauses(), std::vector<int>{4}) << tail;
    ASSERT_EQ(keyboard.pause_screens().size(), 1u) << tail;
    std::vector<std::string> shown;
    for (int row = 1; row <= Screen::kRows; ++row) {
      shown.push_back(keyboard.pause_screens()[0].TrimmedRow(row));
    }
    std::string bar = std::string(21, ' ') + std::string(kTitleLine);
    EXPECT_EQ(shown[0], bar) << tail;
    EXPECT_EQ(shown[1], "");
    // The window starts at row 3, which is index 2 here. The help follows in rows 4 to 20, and row
    // 21, the window's last, stays empty.
    EXPECT_EQ(shown[2], "Nothing to do!");
    for (int i = 0; i < 17; ++i) EXPECT_EQ(shown[3 + i], kHelpLines[i]) << tail;
    EXPECT_EQ(shown[20], "");
    EXPECT_EQ(screen_.beeps() - beeps_before, 2);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << tail;
    EXPECT_EQ(screen_.window_top(), 1);
    EXPECT_EQ(screen_.window_bottom(), 25);
    EXPECT_EQ(screen_.foreground(), 7);
  }
}

TEST_F(DriverTest, TitleBarIsYellowOnBlueAcrossSeventyNineColumns) {
  SetUpOperationScreen(screen_);
  EXPECT_EQ(screen_.RowText(1),
            std::string(21, ' ') + std::string(kTitleLine) + std::string(21, ' '));
  for (int column = 1; column <= 79; ++column) {
    EXPECT_EQ(screen_.At(1, column).foreground, 14) << column;
    EXPECT_EQ(screen_.At(1, column).background, 1) << column;
  }
  // The bar stops one column short of the edge: column 80 keeps the black background.
  EXPECT_EQ(screen_.At(1, 80).background, 0);
  EXPECT_EQ(screen_.row(), 3);
  EXPECT_EQ(screen_.column(), 1);
  EXPECT_EQ(screen_.window_top(), 3);
  EXPECT_EQ(screen_.window_bottom(), 21);
  EXPECT_EQ(screen_.foreground(), 15);
}

TEST_F(DriverTest, ConfigurationFailuresEndWithTheFailureReport) {
  // Each case gives the file, the error text and the hint as it is laid out. With five items the
  // setting and its cause fit on one row; with two or none the longer cause goes to the next row.
  static const struct {
    const char* content;  // nullptr: no ZOTA.CFG at all
    const char* text;
    std::vector<std::string> hint_rows;
  } cases[] = {
      {nullptr, "File not found", {}},
      {"a\r\n1\r\nb\r\nc\r\nd\r\n",
       "Input past end of file",
       {"ZOTA.CFG holds 5 items, not six. Item 6 (the user directory) is missing."}},
      {"a, 1",
       "Input past end of file",
       {"ZOTA.CFG holds 2 items, not six.",
        "Item 3 (the report file) and the items after it are missing."}},
      {"",
       "Input past end of file",
       {"ZOTA.CFG holds no items, not six.",
        "Item 1 (the board's name) and the items after it are missing."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content == nullptr ? "no ZOTA.CFG" : c.content);
    std::remove((caller_dir_ + "/ZOTA.CFG").c_str());
    if (c.content != nullptr) WriteOwn("ZOTA.CFG", c.content);
    screen_ = Screen();
    // Typed ahead because the report waits for a key. That nothing remains afterwards shows that
    // the wait took it.
    keyboard_.Type("x");
    // The configuration is read before the switch is looked at, so even the help switch fails
    // here.
    EXPECT_EQ(Run("/?"), 255);
    std::vector<std::string> expected = {std::string(c.text) + ": " + caller_dir_ + "\\ZOTA.CFG"};
    expected.insert(expected.end(), c.hint_rows.begin(), c.hint_rows.end());
    expected.push_back("Press any key to return to system");
    // Padded with empty rows to the screen's height, so that the comparison also proves that
    // nothing else was shown.
    expected.resize(Screen::kRows);
    std::vector<std::string> rows;
    for (int row = 1; row <= Screen::kRows; ++row) rows.push_back(Row(row));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(keyboard_.Remaining(), "") << "the report waits for a key";
  }
}

TEST_F(DriverTest, SixItemsOnOneLineReadTheSameAsSixLines) {
  // The comma inside the quotes belongs to the item, while the others separate items and the
  // blanks after them are dropped.
  WriteOwn("ZOTA.CFG", "Board, 1, \"C:\\RE,PORT.TXT\", conf, msgs, users\r\n");
  Configuration config = ReadConfiguration(context_);
  EXPECT_EQ(config.board_name, "Board");
  EXPECT_EQ(config.unused_number, 1);
  EXPECT_EQ(config.report_file, "C:\\RE,PORT.TXT");
  EXPECT_EQ(config.conference_directory, "conf");
  EXPECT_EQ(config.last_read_directory, "msgs");
  EXPECT_EQ(config.user_directory, "users");
}

TEST_F(DriverTest, LinuxLineEndsInTheConfigurationReadAsLineEnds) {
  // One line ends in CR LF among bare LF ones; a CR left on the item would make it differ from
  // "conf".
  WriteOwn("ZOTA.CFG", "Board\n1\n/srv/ZOTA.RPT\nconf\r\nmsgs\nusers\n");
  Configuration config = ReadConfiguration(context_);
  EXPECT_EQ(config.report_file, "/srv/ZOTA.RPT");
  EXPECT_EQ(config.conference_directory, "conf");
  EXPECT_EQ(config.last_read_directory, "msgs");
  EXPECT_EQ(config.user_directory, "users");
}

// The built program, run as a board's batch step would run it: no terminal, no stdin.
BinaryResult RunZota(const std::string& directory, const std::string& argument) {
  // Standard error is merged into the output, so the checks on `run.out` see both streams.
  return RunBinary({.program = ZOTA_BINARY,
                    .args = {argument},
                    .directory = directory,
                    .errors_into_output = true});
}

TEST_F(DriverTest, BinaryWithoutATerminalWritesPlainLines) {
  BinaryResult run = RunZota(caller_dir_, "/?");
  EXPECT_EQ(run.exit_code, 0);
  const std::string help = run.out;
  std::string expected;
  for (const auto& line : kHelpLines) expected += line + "\n";
  // The whole output is compared, so padding, colour sequences or a stray line would fail it.
  EXPECT_EQ(help, expected);

  run = RunZota(caller_dir_, "/X");
  EXPECT_EQ(run.exit_code, 0);
  const std::string nothing = run.out;
  // 0x1B is the escape character that begins terminal control sequences; none may appear when
  // there is no terminal.
  EXPECT_EQ(nothing.find('\x1b'), std::string::npos) << nothing;
  EXPECT_NE(nothing.find("Nothing to do!\n"), std::string::npos) << nothing;

  // Left to the end, as the runs above need the file. This one must finish although no key can be
  // typed.
  std::remove((caller_dir_ + "/ZOTA.CFG").c_str());
  run = RunZota(caller_dir_, "/?");
  EXPECT_EQ(run.exit_code, 255);
  const std::string failure = run.out;
  EXPECT_EQ(failure.find('\x1b'), std::string::npos);
  EXPECT_NE(failure.find("File not found: "), std::string::npos) << failure;
  EXPECT_NE(failure.find("Press any key to return to system\n"), std::string::npos) << failure;
}

}  // namespace
}  // namespace zota
