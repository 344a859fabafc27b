// The built zota in a real 80x25 terminal (tmux), beside a board made by zota-board: what a
// sysop sees and the keys they press.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/title_line.h"
#include "testing/help_lines.h"
#include "testing/run_binary.h"
#include "testing/shell_command.h"
#include "testing/temp_dir.h"
#include "testing/tmux_pane.h"

namespace zota {
namespace {

using Rows = std::vector<std::string>;

// Used twice: as the whole screen after /?, and below the "Nothing to do!" message after /X.
const std::vector<std::string>& kHelpLines = ExpectedHelpLines();

// A row made of texts at columns (from 1), trailing blanks removed as capture-pane shows it.
std::string RowOf(const std::vector<std::pair<int, std::string>>& placed) {
  // Builds the row from left to right. {3, "# 7 "} and {12, "Name"} give two blanks, "# 7 ", five
  // blanks and "Name".
  std::string row;
  for (const auto& [column, text] : placed) {
    // Only lengthens the row. Without the check, resize would cut off an earlier text that reaches
    // past this column.
    if (row.size() < static_cast<std::size_t>(column - 1)) row.resize(column - 1, ' ');
    // A later text overwrites an earlier one where they overlap, as printing at a screen position
    // does.
    row.replace(column - 1, text.size(), text);
  }
  // In a row of blanks nothing is found, and npos + 1 wraps to 0, so the whole row is erased and
  // equals an empty one.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// A whole screen: the given rows from row 1, the rest blank.
Rows ScreenOf(Rows rows) {
  // Fills up with empty rows to the height of the pane. More rows than that would be cut without
  // notice, so callers must stay within it.
  rows.resize(TmuxPane::kRows);
  return rows;
}

// The operation screen shows the title from column 22; the plain screen of /i shows it from column
// 1.
std::string TitleBar() { return std::string(21, ' ') + std::string(kTitleLine); }

std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  // Gives a day such as "05 Mar 24" in local time, the form used in the heading of the statistics.
  std::strftime(text, sizeof text, "%d %b %y", std::localtime(&now));
  return text;
}

std::string Trimmed(std::string text) {
  // The end is trimmed first, so a text of blanks is already empty when the start is looked for,
  // and the second erase does nothing.
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// A board's length-prefixed name: the length byte at `offset`, then up to `width` characters.
std::string RecordName(const std::string& file, std::size_t record, std::size_t record_length,
                       std::size_t offset, std::size_t width) {
  std::string bytes = ReadNativeFile(file);
  // Records count from 1. For conference 2, with 128 bytes a record and offset 3, the length byte
  // is at 131 and the name starts at 132.
  std::size_t at = (record - 1) * record_length + offset;
  // Read as unsigned, since a byte above 127 could otherwise turn negative and then into a huge
  // length. at() throws when the file is too short for the record.
  std::size_t length = static_cast<unsigned char>(bytes.at(at));
  // The width limits a length byte that is larger than the field, so the next field is not taken
  // for part of the name.
  return bytes.substr(at + 1, std::min(length, width));
}

// Keeps zota's own files, the board's files and the pane's working files in three separate
// directories, so a test can look at the caller directory without meeting the other two. A usual
// test makes a board, writes the configuration, starts a pane, then waits for a screen before it
// sends the next key.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own.
    if (!TmuxPane::Available())
      GTEST_SKIP() << "tmux is not installed: no real terminal to test in";
#ifndef ZOTA_BOARD_BINARY
    GTEST_SKIP() << "zota-board is not built";
#endif
    caller_dir_ = temp_.MakeDirectory("caller");
    board_dir_ = temp_.MakeDirectory("board");
    scratch_dir_ = temp_.MakeDirectory("scratch");
  }

  void Board(const std::vector<std::string>& arguments) {
#ifdef ZOTA_BOARD_BINARY
    BinaryRun run{ZOTA_BOARD_BINARY, arguments};
    run.errors_into_output = true;
    BinaryResult result = RunBinary(run);
    ASSERT_EQ(result.exit_code, 0) << arguments.front() << ": " << result.out;
#endif
  }
  // `shape`: zota-board's options, separated by blanks.
  void MakeBoard(const std::string& shape) {
    // Splitting at blanks means a single option cannot contain one.
    std::vector<std::string> arguments = {"create", board_dir_};
    std::istringstream words(shape);
    for (std::string word; words >> word;) arguments.push_back(word);
    Board(arguments);
  }

  void WriteConfiguration() {
    // The conference, last-read and user items all name the one directory zota-board fills. The
    // report goes beside the caller directory, not into it.
    WriteNativeFile(caller_dir_ + "/ZOTA.CFG", "Test Board\r\n1\r\n" + temp_.path() +
                                                   "/ZOTA.RPT\r\n" + board_dir_ + "\r\n" +
                                                   board_dir_ + "\r\n" + board_dir_ + "\r\n");
  }

  // zota as a batch step in `directory`: no terminal, input at its end.
  static int Batch(const std::string& directory, const std::string& zota_switch) {
    // Used to prepare a store quickly where the screen does not matter; the caller checks the exit
    // code.
    return RunBinary({ZOTA_BINARY, {zota_switch}, directory}).exit_code;
  }

  std::unique_ptr<TmuxPane> Start(const std::string& zota_switch) {
    return std::make_unique<TmuxPane>(caller_dir_, ShellQuote(ZOTA_BINARY) + " " + zota_switch,
                                      scratch_dir_);
  }

  std::string ConferenceName(int c) const {
    // Blanks around the name are removed so that RowOf can place it at its exact column.
    return Trimmed(RecordName(board_dir_ + "/SFMCONF.DAT", c, 128, 3, 40));
  }
  std::string UserName(int u) const {
    return RecordName(board_dir_ + "/SFUSERS.DAT", u, 315, 0, 30);
  }

  TempDir temp_;
  std::string caller_dir_;
  std::string board_dir_;
  std::string scratch_dir_;
};

TEST_F(TerminalTest, HelpScreenStaysAfterTheRun) {
  WriteConfiguration();
  auto pane = Start("/?");
  // The run has to end without a key being sent, and the help must still be on the screen
  // afterwards.
  EXPECT_EQ(pane->WaitForExit(), 0);
  EXPECT_EQ(pane->Rows(), ScreenOf(kHelpLines));
}

TEST_F(TerminalTest, LogOnNotesTheCallerOnThePlainScreen) {
  MakeBoard("--users 20 --conferences 3");
  // Puts user 12 on the board, the number that /i must find and write to ZOTA.WHO. The switch is
  // given in lower case here.
  Board({"logon", board_dir_, "12"});
  WriteConfiguration();
  auto pane = Start("/i");
  EXPECT_EQ(pane->WaitForExit(), 0);
  EXPECT_EQ(pane->Rows(),
            ScreenOf({std::string(kTitleLine), "      " + std::string(kSecondTitleLine), "",
                      "Reading User. FOUND!"}));
  EXPECT_EQ(ReadNativeFile(caller_dir_ + "/ZOTA.WHO"), " 12 \r\n");
}

// Started in a terminal set to yellow on blue, the log-on snapshot shows its lines, and the
// screen it clears, in yellow on blue, and leaves the terminal so; the operation screens keep
// their own colours.
TEST_F(TerminalTest, LogOnPrintsInTheColoursTheTerminalHad) {
  MakeBoard("--users 20 --conferences 3");
  Board({"logon", board_dir_, "12"});
  WriteConfiguration();
  const CellColour yellow_on_blue{6, 1};
  auto pane = std::make_unique<TmuxPane>(
      caller_dir_, "printf '\\033[33;44m'; " + ShellQuote(ZOTA_BINARY) + " /I && printf after",
      scratch_dir_);
  EXPECT_EQ(pane->WaitForExit(), 0);
  ASSERT_TRUE(pane->WaitForRow(5, "after"));
  for (int row : {1, 4, 25}) {
    const std::vector<CellColour> colours = ColoursOfRow(pane->RowWithColours(row));
    for (int column : {1, 13, 80}) {
      EXPECT_EQ(colours.at(column - 1), yellow_on_blue) << row << "," << column;
    }
  }
  // What the shell prints next is in them still.
  EXPECT_EQ(ColoursOfRow(pane->RowWithColours(5)).at(0), yellow_on_blue);
}

TEST_F(TerminalTest, NothingToDoInsideTheOperationScreenUntilAKey) {
  WriteConfiguration();
  auto pane = Start("/X");
  Rows expected = {TitleBar(), "", "Nothing to do!"};
  expected.insert(expected.end(), kHelpLines.begin(), kHelpLines.end());
  // Waits for the full screen before the colours are read and the key is sent, since both depend
  // on the run having reached its pause.
  ASSERT_TRUE(pane->WaitForScreen(ScreenOf(expected))) << ::testing::PrintToString(pane->Rows());

  // The title bar is yellow on blue across columns 1 to 79; the message is white on black.
  std::vector<CellColour> title = ColoursOfRow(pane->RowWithColours(1));
  for (int column = 1; column <= 79; ++column) {
    EXPECT_EQ(title[column - 1], (CellColour{14, 1})) << "column " << column;
  }
  EXPECT_EQ(ColoursOfRow(pane->RowWithColours(3))[0], (CellColour{15, 0}));

  // A key ends the four-second pause early; the screen is then cleared.
  auto key_pressed = std::chrono::steady_clock::now();
  // The clock starts before the key is sent. An end within three seconds cannot be the four-second
  // pause running out by itself, unless the screen took over a second to be seen.
  pane->SendKeys({"x"});
  EXPECT_EQ(pane->WaitForExit(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - key_pressed, std::chrono::seconds(3));
  EXPECT_EQ(pane->Rows(), ScreenOf({}));
}

TEST_F(TerminalTest, SetupQuestionAnsweredByKeys) {
  MakeBoard("--users 30 --conferences 6 --seed 5");
  WriteConfiguration();
  // Old tally files and no ZOTADATE: the answer y still goes on to the new files.
  WriteNativeFile(caller_dir_ + "/ZOTA5.DAT", "1: 1 ; 1 \r\n");
  // The board has 30 users, so the setup makes no file for user 99. Its absence at the end shows
  // that the old files were deleted and not just overwritten.
  WriteNativeFile(caller_dir_ + "/ZOTA99.DAT", "2: 7 ; 9 \r\n");
  std::string twin_dir = temp_.MakeDirectory("twin");
  std::filesystem::copy_file(caller_dir_ + "/ZOTA.CFG", twin_dir + "/ZOTA.CFG");
  // The twin reads the same board but has no old tallies, so it needs no answer and gives the
  // files to compare with.
  ASSERT_EQ(Batch(twin_dir, "/S"), 0);

  auto pane = Start("/S");
  const std::string question = "Do you wish to delete the old ZOTA[x].DAT files [y/N]?";
  ASSERT_TRUE(pane->WaitForScreen(ScreenOf({TitleBar(), "", question})))
      << ::testing::PrintToString(pane->Rows());
  pane->SendKeys({"y"});
  // The y must appear after the question while the run still waits: the answer counts only once
  // Enter follows.
  ASSERT_TRUE(pane->WaitForRow(3, question + " y"));
  pane->SendKeys({"Enter"});
  EXPECT_EQ(pane->WaitForExit(), 0);
  EXPECT_EQ(pane->Rows(), ScreenOf({}));

  // The same tally files as a setup with no old files makes, and the period started.
  EXPECT_FALSE(NativeFileExists(caller_dir_ + "/ZOTA99.DAT"));
  EXPECT_TRUE(NativeFileExists(caller_dir_ + "/ZOTADATE"));
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(twin_dir)) {
    std::string name = entry.path().filename().string();
    // Leaves the configuration and ZOTADATE out, so only tally files are compared.
    if (name.rfind("ZOTA", 0) != 0 || entry.path().extension() != ".DAT") continue;
    made.push_back(name);
    EXPECT_EQ(ReadNativeFile(caller_dir_ + "/" + name), ReadNativeFile(entry.path().string()))
        << name;
  }
  // Without this, a setup that made no files would pass the loop above.
  EXPECT_GT(made.size(), 5u);
}

// Fifteen users each read 10 + u messages in conference u: fifteen conference rows and fifteen
// user rows, so both reports pause once.
TEST_F(TerminalTest, StatisticsPageThroughConferencesAndUsers) {
  MakeBoard("--users 20 --conferences 15 --positive 100 --max-pointer 500 --seed 3");
  WriteConfiguration();
  // The setup comes before the reading, so only the messages read afterwards count in the period.
  ASSERT_EQ(Batch(caller_dir_, "/S"), 0);
  for (int u = 1; u <= 15; ++u) {
    // User u alone reads in conference u. For u = 3 that gives 13 messages and one user in row 3
    // of both reports.
    Board({"read", board_dir_, std::to_string(u), std::to_string(u), std::to_string(10 + u)});
    ASSERT_EQ(Batch(caller_dir_, "/O" + std::to_string(u)), 0);
  }
  // Both dates are today because the setup above has just started the period.
  const std::string period =
      RowOf({{17, "Message Statistics from " + Today() + " to " + Today() + "."}});
  const std::string prompt = "Press Enter to Continue.";
  auto conference_row = [&](int c) {
    return RowOf({{3, "# " + std::to_string(c) + " "},
                  {12, ConferenceName(c)},
                  {54, " " + std::to_string(10 + c) + " "},
                  {66, " 1 "}});
  };
  auto user_row = [&](int u) { return RowOf({{19, UserName(u)}, {53, std::to_string(10 + u)}}); };

  auto pane = Start("/C1");
  Rows conferences = {
      TitleBar(), period,
      RowOf({{2, "Msg Area"}, {17, "Conference Name"}, {53, "Msg Read"}, {64, "# Users"}})};
  // Fourteen rows fill the first page: three heading rows, rows 4 to 17 for the conferences, a
  // blank row 18 and the prompt in row 19.
  for (int c = 1; c <= 14; ++c) conferences.push_back(conference_row(c));
  Rows first_page = conferences;
  first_page.insert(first_page.end(), {"", prompt});
  ASSERT_TRUE(pane->WaitForScreen(ScreenOf(first_page))) << ::testing::PrintToString(pane->Rows());

  pane->SendKeys({"Enter"});
  Rows last_page = conferences;
  // Conference 15 takes the blank row 18, the answered prompt stays in row 19, and the closing
  // prompt follows in row 20.
  last_page.insert(last_page.end(),
                   {conference_row(15), prompt,
                    RowOf({{15, "-= Press the Space Bar or any key to Continue =-"}})});
  ASSERT_TRUE(pane->WaitForScreen(ScreenOf(last_page))) << ::testing::PrintToString(pane->Rows());

  pane->SendKeys({"Space"});
  Rows users = {TitleBar(), period, RowOf({{19, "Users Name"}, {48, "Total Msg Read"}})};
  for (int u = 1; u <= 14; ++u) users.push_back(user_row(u));
  Rows first_users = users;
  first_users.insert(first_users.end(), {"", prompt});
  ASSERT_TRUE(pane->WaitForScreen(ScreenOf(first_users))) << ::testing::PrintToString(pane->Rows());

  pane->SendKeys({"Enter"});
  Rows last_users = users;
  // Here the answered prompt is gone: user 15 stands in row 18, row 19 is blank and the end mark
  // is in row 20.
  last_users.insert(last_users.end(), {user_row(15), "", RowOf({{35, "-= END =-"}})});
  ASSERT_TRUE(pane->WaitForScreen(ScreenOf(last_users))) << ::testing::PrintToString(pane->Rows());

  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
  EXPECT_EQ(pane->Rows(), ScreenOf({}));
}

TEST_F(TerminalTest, FailureReportWaitsForAKey) {
  // No ZOTA.CFG in the directory the run starts in.
  auto pane = Start("/S");
  const std::string failure = "File not found: " + caller_dir_ + "\\ZOTA.CFG";
  Rows expected;
  // The terminal wraps a message longer than its width, and the temporary path can make it so. The
  // text is therefore cut into pieces of kColumns characters, one for each row.
  for (std::size_t at = 0; at < failure.size(); at += TmuxPane::kColumns) {
    expected.push_back(failure.substr(at, TmuxPane::kColumns));
  }
  expected.push_back("Press any key to return to system");
  ASSERT_TRUE(pane->WaitForScreen(ScreenOf(expected))) << ::testing::PrintToString(pane->Rows());
  // The value -1 means the run had not ended within the 300 milliseconds, so it is still waiting
  // for the key.
  EXPECT_EQ(pane->WaitForExit(std::chrono::milliseconds(300)), -1) << "ended without a key";
  pane->SendKeys({"Enter"});
  EXPECT_EQ(pane->WaitForExit(), 255);
}

}  // namespace
}  // namespace zota
