#include "maint/setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/title_line.h"
#include "driver/program.h"
#include "testing/counting_file_system.h"
#include "testing/screen_recorder.h"
#include "testing/scripted_keyboard.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

const std::string kQuestion = "Do you wish to delete the old ZOTA[x].DAT files [y/N]? ";
// ZOTADATE for the fixture's clock, 21 Dec 1995 13:05:30.
const std::string kDateLine = " 35054.5454861111 \r\n";

class SetupTest : public ZotaFixture {
 protected:
  SetupTest() { screen_.SetDisplay(&recorder_); }

  // Runs /S with the keys typed in advance.
  int RunSetup(const std::string& keys) {
    screen_ = Screen();
    screen_.SetDisplay(&recorder_);
    recorder_ = ScreenRecorder();
    keyboard_ = ScriptedKeyboard(keys);
    return Run("/S");
  }

  // The rows of one conference's line. A temporary directory as long as Windows gives puts
  // " Creating ZOTA data files." on a row of its own by the screen's line rule (its own test
  // below runs the rule through); a name too long for the first row is left to that test.
  std::vector<std::string> OpeningRows(int conference) const {
    std::string number = (conference < 10 ? "0" : "") + std::to_string(conference);
    const std::string opening = "Opening " + board_.last_read_dir() + "\\SFMSG" + number + ".LMR";
    const std::string creating = " Creating ZOTA data files.";
    EXPECT_LE(opening.size(), static_cast<std::size_t>(Screen::kColumns)) << opening;
    if (opening.size() + creating.size() <= Screen::kColumns) return {opening + creating};
    return {opening, creating};
  }

  // The rows setup showed from `first` on: as many as `expected` holds.
  std::vector<std::string> RecordedRows(int first, const std::vector<std::string>& expected) const {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      rows.push_back(recorder_.Row(first + static_cast<int>(i)));
    }
    return rows;
  }

  // Both conferences of the small board opened, then the end.
  std::vector<std::string> SmallBoardRows() const {
    std::vector<std::string> rows = OpeningRows(1);
    for (const std::string& row : OpeningRows(2)) rows.push_back(row);
    rows.push_back("DONE!");
    return rows;
  }

  // Two conferences: user 1 reads only in 2, user 2 only in 1, user 3 nowhere.
  void MakeSmallBoard() {
    board_.SetConferences({"General", "Files"});
    board_.SetLastRead(1, {0, 150, -4});
    board_.SetLastRead(2, {7, 0, 0});
  }

  void ExpectSmallBoardTallies() {
    EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "2: 7 ; 7 \r\n");
    EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 150 ; 150 \r\n");
    EXPECT_FALSE(OwnExists("ZOTA3.DAT"));
    EXPECT_EQ(ReadOwn("ZOTADATE"), kDateLine);
  }

  void RemoveOwnFilesButConfiguration() {
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.CFG") std::remove((caller_dir_ + "/" + name).c_str());
    }
  }

  ScreenRecorder recorder_;
};

TEST_F(SetupTest, WithoutOldFilesNoQuestionIsAsked) {
  MakeSmallBoard();
  WriteOwn("ZOTADATE", "old\r\n");
  WriteOwn("ZOTA5.WRK", "1: 1 ");  // a killed run's working file: no tally, removed
  EXPECT_EQ(RunSetup("y\r"), 0);
  EXPECT_EQ(keyboard_.Remaining(), "y\r");
  ExpectSmallBoardTallies();
  EXPECT_FALSE(OwnExists("ZOTA5.WRK"));
  EXPECT_EQ(recorder_.Row(1), std::string(21, ' ') + std::string(kTitleLine));
  std::vector<std::string> rows = SmallBoardRows();
  rows.push_back("");
  EXPECT_EQ(RecordedRows(3, rows), rows);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(screen_.window_top(), 1);
  EXPECT_EQ(screen_.window_bottom(), 25);
}

TEST_F(SetupTest, AnswersToTheQuestion) {
  static const struct {
    const char* keys;
    bool deletes;
  } cases[] = {
      {"y\r", true},
      {"Y\r", true},
      {"  y  \r", true},
      {"\" Y \"\r", true},
      {"N\r", false},
      {"n\r", false},
      {"yes\r", false},
      {"Yes\r", false},
      {"\r", false},
      {"", false},
      {"yy\r", false},
      // The item loses leading blanks and tabs and trailing blanks; then only blanks go.
      {"\ty\r", true},
      {" \t y\r", true},
      {"y\t\r", false},
      {"\" y\t\"\r", false},
      {"y\t \r", false},
      {"\"\ty\"\r", false},
  };
  MakeSmallBoard();
  for (const auto& c : cases) {
    RemoveOwnFilesButConfiguration();
    WriteOwn("ZOTA3.DAT", "1: 5 ; 9 \r\n");
    WriteOwn("ZOTA10.DAT", "2: 1 ; 1 \r\n");
    WriteOwn("ZOTADATE", "old\r\n");
    EXPECT_EQ(RunSetup(c.keys), 0) << c.keys;
    if (c.deletes) {
      ExpectSmallBoardTallies();
      EXPECT_FALSE(OwnExists("ZOTA10.DAT")) << c.keys;
      EXPECT_EQ(RecordedRows(4, SmallBoardRows()), SmallBoardRows()) << c.keys;
      EXPECT_EQ(Row(3), "") << "cleared at the end: " << c.keys;
    } else {
      EXPECT_EQ(OwnFileNames(),
                (std::vector<std::string>{"ZOTA.CFG", "ZOTA10.DAT", "ZOTA3.DAT", "ZOTADATE"}))
          << c.keys;
      EXPECT_EQ(ReadOwn("ZOTA3.DAT"), "1: 5 ; 9 \r\n");
      EXPECT_EQ(ReadOwn("ZOTADATE"), "old\r\n");
      // The screen stays as the answer left it.
      std::string typed(c.keys);
      if (!typed.empty()) typed.pop_back();
      std::replace(typed.begin(), typed.end(), '\t', ' ');  // a tab shows as a blank
      std::string shown = kQuestion + typed;
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(Row(3), shown) << c.keys;
      for (int row = 4; row <= 25; ++row) EXPECT_EQ(Row(row), "") << c.keys;
      EXPECT_EQ(Row(1), std::string(21, ' ') + std::string(kTitleLine));
    }
  }
}

TEST_F(SetupTest, ASetAsideTallyIsAnOldTallyToo) {
  // Kept beside the new tallies, it would come back over ZOTA2.DAT at user 2's next log-off.
  MakeSmallBoard();
  for (const char* keys : {"n\r", "y\r"}) {
    RemoveOwnFilesButConfiguration();
    WriteOwn("ZOTA2.TMP", "1: 1 ; 2 \r\n");
    EXPECT_EQ(RunSetup(keys), 0) << keys;
    EXPECT_EQ(recorder_.Row(3).rfind(kQuestion, 0), 0u) << keys;
    if (keys[0] == 'n') {
      EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA2.TMP"}));
    } else {
      ExpectSmallBoardTallies();
      EXPECT_FALSE(OwnExists("ZOTA2.TMP"));
    }
  }
}

TEST_F(SetupTest, ALineWithACommaIsAskedAgain) {
  MakeSmallBoard();
  WriteOwn("ZOTA3.DAT", "1: 5 ; 9 \r\n");
  EXPECT_EQ(RunSetup("y,n\ry\r"), 0);
  EXPECT_EQ(recorder_.Row(3), kQuestion + "y,n");
  EXPECT_EQ(recorder_.Row(4), "Redo from start");
  EXPECT_EQ(recorder_.Row(5), kQuestion + "y");
  EXPECT_EQ(RecordedRows(6, SmallBoardRows()), SmallBoardRows());
  ExpectSmallBoardTallies();
}

TEST_F(SetupTest, AnswerYWithoutResetDateGoesOn) {
  MakeSmallBoard();
  WriteOwn("ZOTA3.DAT", "1: 5 ; 9 \r\n");
  EXPECT_EQ(RunSetup("Y\r"), 0);
  ExpectSmallBoardTallies();
  EXPECT_EQ(recorder_.Row(3), kQuestion + "Y");
  EXPECT_EQ(RecordedRows(4, SmallBoardRows()), SmallBoardRows());
}

TEST_F(SetupTest, OnlyWholeRecordsCount) {
  // 300 bytes: conferences 1 and 2; the trailing 44 bytes are none.
  WriteNativeFile(board_.conference_dir() + "/SFMCONF.DAT", std::string(300, 'x'));
  board_.SetPointer(1, 12, 40);
  board_.SetPointer(1, 4, 2147483647);
  board_.SetPointer(3, 12, 5);
  // Ten bytes: users 1 and 2; the trailing two bytes would read as a positive pointer.
  board_.SetLastRead(2, {3, 0, 1});
  WriteNativeFile(board_.LastReadPath(2), ReadNativeFile(board_.LastReadPath(2)).substr(0, 10));

  EXPECT_EQ(RunSetup(""), 0);
  EXPECT_EQ(ReadOwn("ZOTA12.DAT"), "1: 40 ; 40 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA4.DAT"), "1: 2147483647 ; 2147483647 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "2: 3 ; 3 \r\n");
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA1.DAT", "ZOTA12.DAT",
                                                      "ZOTA4.DAT", "ZOTADATE"}));
  EXPECT_EQ(RecordedRows(3, SmallBoardRows()), SmallBoardRows());
}

TEST_F(SetupTest, EveryPositivePointerInConferenceOrder) {
  board_.SetConferences({"a", "b", "c", "d"});
  board_.SetPointer(4, 12, 9999999);
  board_.SetPointer(1, 12, 150);
  board_.SetPointer(3, 12, -1);
  board_.SetPointer(2, 12, 0);
  board_.SetPointer(3, 7, 150);
  board_.SetPointer(4, 7, -150);
  board_.SetPointer(1, 9, 0);
  EXPECT_EQ(RunSetup(""), 0);
  EXPECT_EQ(ReadOwn("ZOTA12.DAT"), "1: 150 ; 150 \r\n4: 9999999 ; 9999999 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA7.DAT"), "3: 150 ; 150 \r\n");
  EXPECT_EQ(OwnFileNames(),
            (std::vector<std::string>{"ZOTA.CFG", "ZOTA12.DAT", "ZOTA7.DAT", "ZOTADATE"}));
}

// Each last-read file is opened once and each tally file written with one open and one write,
// however many positive pointers it holds: under its working name, all of them made durable in
// one step, then renamed into place; ZOTADATE comes last, once the tallies are on the disk.
TEST_F(SetupTest, EachFileIsOpenedOnce) {
  board_.SetConferences({"a", "b", "c"});
  board_.SetLastRead(1, {1, 2, 0, 4});
  board_.SetLastRead(2, {5, 0, 0, 6});
  board_.SetLastRead(3, {7, 8, 0});
  CountingFileSystem counting(files_);
  RunContext context{counting, screen_, keyboard_, clock_, threads_, caller_dir_};
  EXPECT_EQ(RunProgram(context, "/S"), 0);
  EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "1: 1 ; 1 \r\n2: 5 ; 5 \r\n3: 7 ; 7 \r\n");
  std::vector<std::string> writes;
  for (const std::string& call : counting.log()) {
    if ((call.find("ZOTA") != std::string::npos || call.rfind("Sync", 0) == 0) &&
        call.find(".CFG") == std::string::npos && call.rfind("List", 0) != 0 &&
        call.rfind("Lock", 0) != 0 && call.rfind("FileExists", 0) != 0) {
      writes.push_back(call);
    }
  }
  EXPECT_EQ(writes, (std::vector<std::string>{
                        "CreateNewFile ZOTA1.WRK",     "Append ZOTA1.WRK",
                        "StartWriteBack ZOTA1.WRK",    "Close ZOTA1.WRK",
                        "CreateNewFile ZOTA2.WRK",     "Append ZOTA2.WRK",
                        "StartWriteBack ZOTA2.WRK",    "Close ZOTA2.WRK",
                        "CreateNewFile ZOTA4.WRK",     "Append ZOTA4.WRK",
                        "StartWriteBack ZOTA4.WRK",    "Close ZOTA4.WRK",
                        "SyncFileSystem node",         "Replace ZOTA1.WRK ZOTA1.DAT",
                        "Replace ZOTA2.WRK ZOTA2.DAT", "Replace ZOTA4.WRK ZOTA4.DAT",
                        "SyncDirectory node",          "CreateNewFile ZOTADATE.WRK",
                        "Append ZOTADATE.WRK",         "Sync ZOTADATE.WRK",
                        "Close ZOTADATE.WRK",          "Replace ZOTADATE.WRK ZOTADATE",
                        "SyncDirectory node"}));
  EXPECT_EQ(std::count(counting.log().begin(), counting.log().end(), "OpenRecords SFMSG01.LMR"), 1);
  EXPECT_EQ(
      std::count_if(counting.log().begin(), counting.log().end(),
                    [](const std::string& call) { return call.rfind("OpenRecords", 0) == 0; }),
      4);
}

// A board with more users than setup works on at once, and last-read files of different
// lengths: every user's tally is as the board gives it, whichever thread formed its lines.
TEST_F(SetupTest, ManyUsersEachGetTheirOwnLines) {
  board_.SetConferences({"a", "b", "c"});
  constexpr int kUsers = 1000;
  std::vector<std::vector<std::int32_t>> pointers(3);
  for (int user = 1; user <= kUsers; ++user) {
    pointers[0].push_back(user % 3 == 0 ? 0 : user);
    pointers[1].push_back(user % 5 == 0 ? -user : 7 * user);
    if (user <= 611) pointers[2].push_back(user % 2 == 0 ? user + 1 : 0);
  }
  for (int c = 0; c < 3; ++c) board_.SetLastRead(c + 1, pointers[c]);
  EXPECT_EQ(RunSetup(""), 0);
  std::size_t tallies = 0;
  for (int user = 1; user <= kUsers; ++user) {
    std::string expected;
    for (int c = 0; c < 3; ++c) {
      const auto index = static_cast<std::size_t>(user - 1);
      if (index >= pointers[c].size() || pointers[c][index] <= 0) continue;
      const std::string p = std::to_string(pointers[c][index]);
      expected += std::to_string(c + 1) + ": " + p + " ; " + p + " \r\n";
    }
    const std::string name = "ZOTA" + std::to_string(user) + ".DAT";
    if (expected.empty()) {
      EXPECT_FALSE(OwnExists(name));
    } else {
      ASSERT_EQ(ReadOwn(name), expected) << "user " << user;
      ++tallies;
    }
  }
  EXPECT_EQ(OwnFileNames().size(), tallies + 2);
}

TEST_F(SetupTest, HostFilesAreReadNeverCreated) {
  // No SFMCONF.DAT: no conference, only ZOTADATE.
  EXPECT_EQ(RunSetup(""), 0);
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTADATE"}));
  EXPECT_FALSE(NativeFileExists(board_.conference_dir() + "/SFMCONF.DAT"));
  EXPECT_EQ(recorder_.Row(3), "DONE!");

  // A conference without a last-read file gives no lines, and the file stays missing.
  board_.SetConferences({"a", "b"});
  board_.SetLastRead(2, {0, 8});
  EXPECT_EQ(RunSetup(""), 0);
  EXPECT_FALSE(NativeFileExists(board_.LastReadPath(1)));
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA2.DAT", "ZOTADATE"}));
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "2: 8 ; 8 \r\n");
}

TEST_F(SetupTest, MissingLastReadDirectoryEndsWithTheFailureReport) {
  board_.SetConferences({"a"});
  WriteOwn("ZOTA.CFG", "B\r\n1\r\nR\r\n" + board_.conference_dir() + "\r\n" + caller_dir_ +
                           "/nowhere\r\n" + board_.user_dir() + "\r\n");
  EXPECT_EQ(RunSetup(""), 255);
  const std::string name = caller_dir_ + "/nowhere\\SFMSG01.LMR";
  ASSERT_LE(name.size(), 72u) << "the name begins on the row of \"Opening\"";
  EXPECT_EQ(Row(3), "Opening " + name);
  // The failure and the setting that named the directory, each run on by the screen's line
  // rule past column 80.
  const std::vector<std::string> report =
      RowsOfLines({"Path not found: " + name,
                   "ZOTA.CFG item 5 (the last-read directory) is \"" + caller_dir_ + "/nowhere\".",
                   "Press any key to return to system"});
  EXPECT_EQ(RowsFrom(4, report.size()), report);
  EXPECT_EQ(OwnFileNames(), std::vector<std::string>{"ZOTA.CFG"});
}

// The screen's line rule holds for setup's lines too: the name and " Creating ZOTA data
// files." each begin on the next row when they do not fit in what is left of the row.
TEST_F(SetupTest, ALongLastReadDirectoryBreaksLinesByTheLineRule) {
  static const struct {
    int name_length;  // of the last-read file's full name
    std::vector<std::string> rows;
  } cases[] = {
      // "Opening " and the name fill 70 columns: the 26 characters after it begin row 4.
      {62, {"Opening {name}", " Creating ZOTA data files.", "DONE!"}},
      // The name fits in the 72 columns after "Opening " exactly.
      {72, {"Opening {name}", " Creating ZOTA data files.", "DONE!"}},
      // The name is longer than a row: it begins on row 4 and runs on.
      {90, {"Opening", "{name80}", "{rest} Creating ZOTA data files.", "DONE!"}},
  };
  board_.SetConferences({"General"});
  for (const auto& c : cases) {
    RemoveOwnFilesButConfiguration();
    const std::string suffix = "\\SFMSG01.LMR";
    std::string directory = temp_.path() + "/";
    directory += std::string(c.name_length - directory.size() - suffix.size(), 'm');
    temp_.MakeDirectory(directory.substr(temp_.path().size() + 1));
    WriteNativeFile(directory + "/SFMSG01.LMR", std::string("\x05\0\0\0", 4));
    WriteOwn("ZOTA.CFG", "B\r\n1\r\nR\r\n" + board_.conference_dir() + "\r\n" + directory + "\r\n" +
                             board_.user_dir() + "\r\n");
    const std::string name = directory + suffix;
    ASSERT_EQ(name.size(), static_cast<std::size_t>(c.name_length));

    EXPECT_EQ(RunSetup(""), 0);
    EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "1: 5 ; 5 \r\n");
    std::vector<std::string> expected = {std::string(21, ' ') + std::string(kTitleLine), ""};
    for (std::string row : c.rows) {
      for (auto [mark, text] : {std::pair<std::string, std::string>{"{name}", name},
                                {"{name80}", name.substr(0, 80)},
                                {"{rest}", name.size() > 80 ? name.substr(80) : ""}}) {
        if (std::size_t at = row.find(mark); at != std::string::npos)
          row.replace(at, mark.size(), text);
      }
      expected.push_back(row);
    }
    expected.resize(Screen::kRows);
    std::vector<std::string> shown;
    for (int row = 1; row <= Screen::kRows; ++row) shown.push_back(recorder_.Row(row));
    EXPECT_EQ(shown, expected) << c.name_length;
  }
}

}  // namespace
}  // namespace zota
