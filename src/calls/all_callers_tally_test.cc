/*
 * Runs the /ALL switch through RunProgram on a test board and checks the rewritten tallies, the
 * screen, the files opened and the failure reports. The run clears its window before it returns,
 * so the fixture swaps in a keyboard that keeps the screen as it stood at each pause. RunAll
 * drives the run with that keyboard and Shown reads the kept picture, so Shown has text only after
 * a run that reached its closing pause.
 */
#include "calls/all_callers_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/title_line.h"
#include "driver/program.h"
#include "testing/counting_file_system.h"
#include "testing/snapshot_keyboard.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

class AllCallersTest : public ZotaFixture {
 protected:
  int RunAll() {
    RunContext context{files_, screen_, keyboard_at_pause_, clock_, threads_, caller_dir_};
    return RunProgram(context, "/ALL");
  }
  // The screen as it stood when the closing pause began.
  std::string Shown(int row) const {
    const std::vector<Screen>& shown = keyboard_at_pause_.pause_screens();
    // A run that fails before the pause keeps no screen, and back() needs at least one.
    return shown.empty() ? "" : shown.back().TrimmedRow(row);
  }

  SnapshotKeyboard keyboard_at_pause_{screen_};
};

TEST_F(AllCallersTest, EveryLineTakesTheUsersPresentPointer) {
  static const struct {
    const char* old_line;
    int conference;  // 0: no host pointer set
    int pointer;     // user 2's present pointer there
    // A negative pointer has its minus sign where the others have a space: 170 is written "; 170 "
    // but -7 is written ";-7 ".
    const char* new_line;
  } cases[] = {
      {"3: 150 ; 162 \r\n", 3, 170, "3: 150 ; 170 \r\n"},
      {"4: 150 ; 162 \r\n", 4, 0, "4: 150 ; 0 \r\n"},
      {"5: 20 ; 30 \r\n", 5, -7, "5: 20 ;-7 \r\n"},
      {"6:40;41\r\n", 6, 41, "6: 40 ; 41 \r\n"},  // start written again from its value
      {"7: 9999999 ; 1 \r\n", 7, 12345678, "7: 9999999 ; 12345678 \r\n"},
      {"8: 2147483647 ; 5 \r\n", 8, -2147483647 - 1, "8: 2147483647 ;-2147483648 \r\n"},
      {"9: 1 ; 2 \r\n", 0, 0, "9: 1 ; 0 \r\n"},      // no last-read file at all
      {"10: 1 ; 2 \r\n", 0, 0, "10: 1 ; 0 \r\n"},    // user 2 beyond its end
      {"3: 5 ; 6 \r\n", 3, 170, "3: 5 ; 170 \r\n"},  // a second line for conference 3
      // Lines that carry no pointers come back as they were.
      {"\r\n", 0, 0, "\r\n"},
      {"junk\r\n", 0, 0, "junk\r\n"},
      {"11: 3 \r\n", 0, 0, "11: 3 \r\n"},
  };
  std::string old_content, new_content;
  // All cases share one file, so this also holds the order of the lines and keeps both lines of
  // conference 3.
  for (const auto& c : cases) {
    old_content += c.old_line;
    new_content += c.new_line;
    if (c.conference != 0) board_.SetPointer(c.conference, 2, c.pointer);
  }
  // One record serves user 1 only, so user 2's pointer reads as 0.
  board_.SetLastRead(10, {99});
  board_.SetPointer(12, 2, 50);  // begun reading in conference 12: no line is added
  WriteOwn("ZOTA2.DAT", old_content);
  // An empty tally stays as an empty file here, whereas PutNewTally at a log-off deletes one.
  WriteOwn("ZOTA3.DAT", "");
  // The name begins like a tally's but has no number or .DAT, so the walk must pass it by.
  WriteOwn("ZOTADATE", "old\r\n");

  EXPECT_EQ(RunAll(), 0);
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), new_content);
  EXPECT_EQ(ReadOwn("ZOTA3.DAT"), "");
  EXPECT_EQ(OwnFileNames(),
            (std::vector<std::string>{"ZOTA.CFG", "ZOTA2.DAT", "ZOTA3.DAT", "ZOTADATE"}));
  EXPECT_EQ(ReadOwn("ZOTADATE"), "old\r\n");
  // Reading a pointer from a missing last-read file must not create that file.
  EXPECT_FALSE(NativeFileExists(board_.LastReadPath(9)));
}

TEST_F(AllCallersTest, OneScreenLinePerFileThenAllDone) {
  // User u has pointer u + 4, so users 2, 4 and 10 end with 6, 8 and 14.
  board_.SetLastRead(1, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  WriteOwn("ZOTA10.DAT", "1: 1 ; 1 \r\n");
  WriteOwn("ZOTA2.DAT", "1: 1 ; 1 \r\n");
  WriteOwn("ZOTA4.TMP", "1: 1 ; 1 \r\n");  // left by a walk cut short: brought up to date too
  EXPECT_EQ(RunAll(), 0);
  EXPECT_EQ(keyboard_at_pause_.pauses(), std::vector<int>{2});
  EXPECT_EQ(Shown(1), std::string(21, ' ') + std::string(kTitleLine));
  // Files come in order of user number, 2, 4, 10, where sorting by text would put 10 first. The
  // text " Updated!" starts at column 25 whatever the name's length.
  EXPECT_EQ(Shown(3), "Reading ZOTA2.DAT        Updated!");
  EXPECT_EQ(Shown(4), "Reading ZOTA4.DAT        Updated!");
  EXPECT_EQ(Shown(5), "Reading ZOTA10.DAT       Updated!");
  // "Reading " stands once more after the last file, and the closing words follow it on the same
  // row.
  EXPECT_EQ(Shown(6), "Reading ALL DONE!");
  EXPECT_EQ(Shown(7), "");
  ASSERT_FALSE(keyboard_at_pause_.pause_screens().empty());
  const Screen& shown = keyboard_at_pause_.pause_screens().back();
  // Column 17 ends the file name, 25 is the blank printed with "Updated!" and 33 is its last
  // character, so the colour must change exactly at 25.
  for (int column : {1, 17, 25, 33}) {
    EXPECT_EQ(shown.At(3, column).foreground, column < 25 ? 15 : 10) << column;
    EXPECT_EQ(shown.At(3, column).background, 0) << column;
  }
  EXPECT_EQ(shown.At(6, 1).foreground, 15);
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 1 ; 6 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA10.DAT"), "1: 1 ; 14 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA4.DAT"), "1: 1 ; 8 \r\n");
  // The live screen is blank by now, as the window is reset and cleared after the pause.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(screen_.window_top(), 1);
  EXPECT_EQ(screen_.window_bottom(), 25);
}

TEST_F(AllCallersTest, NoTallyFileShowsAllDone) {
  EXPECT_EQ(RunAll(), 0);
  EXPECT_EQ(Shown(3), "Reading ALL DONE!");
  EXPECT_EQ(Shown(4), "");
  EXPECT_EQ(keyboard_at_pause_.pauses(), std::vector<int>{2});
  EXPECT_EQ(OwnFileNames(), std::vector<std::string>{"ZOTA.CFG"});
}

// Each last-read file is opened once for the whole run, not once per line.
TEST_F(AllCallersTest, EachLastReadFileIsOpenedOnce) {
  board_.SetLastRead(1, {1, 2, 3});
  board_.SetLastRead(2, {4, 5, 6});
  // Nine lines in three files name only two conferences, so two opens of last-read files must
  // serve them all.
  for (int user = 1; user <= 3; ++user) {
    WriteOwn("ZOTA" + std::to_string(user) + ".DAT", "1: 0 ; 0 \r\n2: 0 ; 0 \r\n1: 0 ; 0 \r\n");
  }
  CountingFileSystem counting(files_);
  RunContext context{counting, screen_, keyboard_, clock_, threads_, caller_dir_};
  EXPECT_EQ(RunProgram(context, "/ALL"), 0);
  EXPECT_EQ(ReadOwn("ZOTA3.DAT"), "1: 0 ; 3 \r\n2: 0 ; 6 \r\n1: 0 ; 3 \r\n");
  std::vector<std::string> opens;
  for (const std::string& call : counting.log()) {
    // rfind with position 0 matches only at the start of the entry; the log's other calls do not
    // matter here.
    if (call.rfind("OpenRecords", 0) == 0 || call.rfind("CreateNewFile", 0) == 0 ||
        call.rfind("Append", 0) == 0) {
      opens.push_back(call);
    }
  }
  // Both last-read files are opened for the first tally, before its working file is created, and
  // the later tallies open none again.
  EXPECT_EQ(opens,
            (std::vector<std::string>{
                "OpenRecords SFMCONF.DAT", "OpenRecords SFMSG01.LMR", "OpenRecords SFMSG02.LMR",
                "CreateNewFile ZOTA1.WRK", "Append ZOTA1.WRK", "CreateNewFile ZOTA2.WRK",
                "Append ZOTA2.WRK", "CreateNewFile ZOTA3.WRK", "Append ZOTA3.WRK"}));
}

TEST_F(AllCallersTest, FailuresEndTheRunWithTheTallyKept) {
  // ZOTA.DAT has no number in its name and fails only when its record is asked for, so the report
  // names the last-read file. 40000 is above the 16-bit limit of 32767 and 99999999999 is above
  // the 32-bit one; both fail earlier and name the tally file.
  static const struct {
    const char* name;
    const char* content;
    const char* report;  // the failure's text; the file follows it
    bool last_read_file;
  } cases[] = {
      {"ZOTA.DAT", "1: 1 ; 2 \r\n", "Bad record number: ", true},
      {"ZOTA40000.DAT", "1: 1 ; 2 \r\n", "Overflow: ", false},
      {"ZOTA5.DAT", "99999999999: 1 ; 2 \r\n", "Overflow: ", false},
  };
  board_.SetLastRead(1, {5});
  for (const auto& c : cases) {
    // A failed run keeps its tally, which would stop the next case's run as well.
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.CFG") std::remove((caller_dir_ + "/" + name).c_str());
    }
    WriteOwn(c.name, c.content);
    screen_ = Screen();
    EXPECT_EQ(RunAll(), 255) << c.name;
    std::string file =
        c.last_read_file ? board_.last_read_dir() + "\\SFMSG01.LMR" : caller_dir_ + "\\" + c.name;
    const std::vector<std::string> failure = RowsOfLines({c.report + file});
    EXPECT_EQ(RowsFrom(4, failure.size()), failure) << c.name;
    EXPECT_EQ(ReadOwn(c.name), c.content) << c.name;
    // Any working file left behind, or a tally left under another name, would show up in this
    // list.
    std::vector<std::string> names = {c.name, "ZOTA.CFG"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(OwnFileNames(), names) << c.name;
  }
}

}  // namespace
}  // namespace zota
