/*
 * Exercises the /O log-off, which folds a user's present last-read pointers into that user's tally
 * in the caller directory. A test first lays out conferences and pointers on the board, then
 * plants old tallies, ZOTA.WHO or a log, runs the program with a command tail and compares the
 * files byte for byte. What the run displayed is read through a screen recorder, because a log-off
 * that gets to its end clears the screen; after a failed conference step the rows are read from
 * the screen itself. Most tests go through the fixture's Run, while the last one starts eight
 * processes of the built program at the same moment.
 */
#include "calls/log_off_tally.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/title_line.h"
#include "testing/error_log_entry.h"
#include "testing/run_binary.h"
#include "testing/screen_recorder.h"
#include "testing/scripted_keyboard.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// Every file under a directory with its bytes, by path relative to it ("/" between names).
std::map<std::string, std::string> FilesUnder(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    std::string relative = std::filesystem::relative(entry.path(), directory).generic_string();
    // Directories go in under a marker instead of bytes, so comparing two of these maps also shows
    // a directory that was made or removed, even an empty one.
    files[relative] = entry.is_regular_file() ? ReadNativeFile(entry.path().string()) : "<dir>";
  }
  return files;
}

class LogOffTallyTest : public ZotaFixture {
 protected:
  // The recorder keeps the last picture shown before the screen is cleared; without it the message
  // rows of a finished run could not be checked.
  LogOffTallyTest() { screen_.SetDisplay(&last_screen_); }

  void SetConferenceCount(int count) {
    board_.SetConferences(std::vector<std::string>(count, "Conference"));
  }
  // The user's pointers in conferences 1, 2, ...
  void SetPointers(int user, const std::vector<std::int32_t>& pointers) {
    // Index 0 is conference 1, so {0, 0, 170} gives the user pointer 170 in conference 3 and
    // writes 0 for conferences 1 and 2.
    for (std::size_t i = 0; i < pointers.size(); ++i) {
      board_.SetPointer(static_cast<int>(i) + 1, user, pointers[i]);
    }
  }
  static std::string TallyName(int user) { return "ZOTA" + std::to_string(user) + ".DAT"; }
  std::map<std::string, std::string> CallerFiles() const { return FilesUnder(caller_dir_); }
  std::map<std::string, std::string> HostFiles() const {
    return FilesUnder(temp_.path() + "/board");
  }
  void ExpectTitleBar() const { EXPECT_EQ(Row(1), std::string(21, ' ') + std::string(kTitleLine)); }
  // The state after a log-off that ran to its end: blank rows, the window back from its top at row
  // 3 to the full 25 rows, and colour 7 in force.
  void ExpectClearedScreen() const {
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
    EXPECT_EQ(screen_.window_top(), 1);
    EXPECT_EQ(screen_.window_bottom(), 25);
    EXPECT_EQ(screen_.foreground(), 7);
  }

  ScreenRecorder last_screen_;
};

// The merge rules as a table. An old line keeps its start and takes the present pointer as its
// end, a conference without an old line starts and ends at the present pointer, and a conference
// without a positive pointer gets no line.
TEST_F(LogOffTallyTest, MergesTheOldTallyWithThePresentPointers) {
  // In "two old lines for one conference" pointer 9 goes to the first line, giving "2: 5 ; 9"; the
  // second is then below conference 3 and is dropped. In "empty and colon-less old lines" the
  // empty line and "garbage" count as conference 0 and go, while "2" does name conference 2 but
  // has no semicolon, so pointer 5 yields no line.
  static const struct {
    const char* what;
    // No value means that no file exists before the run, which is not the same as an empty file.
    std::optional<std::string> old_tally;
    std::vector<std::int32_t> pointers;  // user 2's, conferences 1 to N
    // No value means that the file must be gone after the run, not merely empty.
    std::optional<std::string> new_tally;
  } cases[] = {
      {"existing line", "3: 150 ; 162 \r\n", {0, 0, 170}, "3: 150 ; 170 \r\n"},
      {"start pointer text carried byte for byte", "3:150;162\r\n", {0, 0, 170}, "3:150; 170 \r\n"},
      {"no tally yet", std::nullopt, {5, 0, 7}, "1: 5 ; 5 \r\n3: 7 ; 7 \r\n"},
      {"new line in its place",
       "1: 10 ; 12 \r\n3: 30 ; 33 \r\n",
       {15, 20, 35},
       "1: 10 ; 15 \r\n2: 20 ; 20 \r\n3: 30 ; 35 \r\n"},
      {"pointer 0 or negative drops a line",
       "1: 1 ; 2 \r\n2: 3 ; 4 \r\n3: 5 ; 6 \r\n",
       {0, -1, 40},
       "3: 5 ; 40 \r\n"},
      {"a lower pointer as it is", "3: 150 ; 162 \r\n", {0, 0, 90}, "3: 150 ; 90 \r\n"},
      {"two old lines for one conference",
       "2: 5 ; 6 \r\n2: 7 ; 8 \r\n",
       {0, 9, 10},
       "2: 5 ; 9 \r\n3: 10 ; 10 \r\n"},
      {"empty and colon-less old lines",
       "\r\ngarbage\r\n2\r\n3: 1 ; 2 \r\n",
       {4, 5, 6},
       "1: 4 ; 4 \r\n3: 1 ; 6 \r\n"},
      {"an old line without a semicolon gives none",
       "2: 150 \r\n3: 1 ; 2 \r\n",
       {0, 160, 3},
       "3: 1 ; 3 \r\n"},
      {"old lines beyond the conference count dropped",
       "2: 1 ; 2 \r\n9: 1 ; 2 \r\n",
       {0, 3, 0},
       "2: 1 ; 3 \r\n"},
      {"nothing after a Ctrl-Z",
       "1: 1 ; 2 \r\n\x1a"
       "2: 1 ; 2 \r\n",
       {3, 4},
       "1: 1 ; 3 \r\n2: 4 ; 4 \r\n"},
      {"no positive pointer leaves no tally", "1: 1 ; 2 \r\n", {0, -5, 0}, std::nullopt},
      {"a pointer with all its digits", "1: 1 ; 2 \r\n", {2147483647}, "1: 1 ; 2147483647 \r\n"},
  };
  for (const auto& c : cases) {
    // Pointers of the case before would otherwise stay: a case with fewer conferences, or with
    // other values, has to start from an empty last-read directory.
    std::filesystem::remove_all(board_.last_read_dir());
    std::filesystem::create_directory(board_.last_read_dir());
    std::filesystem::remove(caller_dir_ + "/ZOTA2.DAT");
    SetConferenceCount(static_cast<int>(c.pointers.size()));
    // User 1 gets 99 everywhere, so a run that reads the neighbouring user's pointer shows up as a
    // 99 in the tally.
    SetPointers(1, std::vector<std::int32_t>(c.pointers.size(), 99));
    SetPointers(2, c.pointers);
    if (c.old_tally) WriteOwn("ZOTA2.DAT", *c.old_tally);

    EXPECT_EQ(Run("/O2"), 0) << c.what;
    if (c.new_tally) {
      EXPECT_EQ(ReadOwn("ZOTA2.DAT"), *c.new_tally) << c.what;
    } else {
      EXPECT_FALSE(OwnExists("ZOTA2.DAT")) << c.what;
    }
    // Two files are ZOTA.CFG and the tally, one is ZOTA.CFG alone; a working file left behind
    // would raise the count.
    EXPECT_EQ(OwnFileNames().size(), c.new_tally ? 2u : 1u) << c.what;
  }
}

// A conference number of three digits must not be cut to two: SFMSG10.LMR exists as well and holds
// 0 for user 3, so reading it in place of SFMSG100.LMR would lose the line.
TEST_F(LogOffTallyTest, ConferenceOneHundredIsReadFromItsOwnFile) {
  SetConferenceCount(100);
  board_.SetPointer(100, 3, 7);
  board_.SetPointer(10, 3, 0);
  EXPECT_EQ(Run("/O3"), 0);
  EXPECT_EQ(ReadOwn("ZOTA3.DAT"), "100: 7 ; 7 \r\n");
  // The last-read files the board does not have stay missing.
  std::vector<std::string> host_names;
  // The map iterates in name order, so the expected list has to be sorted too.
  for (const auto& [name, content] : HostFiles()) host_names.push_back(name);
  EXPECT_EQ(host_names,
            (std::vector<std::string>{"conf", "conf/SFMCONF.DAT", "msgs", "msgs/SFMSG10.LMR",
                                      "msgs/SFMSG100.LMR", "users"}));
}

TEST_F(LogOffTallyTest, ScreenOfARun) {
  SetConferenceCount(4);
  SetPointers(12, {8, 0, 3, 1});
  WriteOwn("ZOTA.WHO", " 12 \r\n");
  EXPECT_EQ(Run("/O"), 0);
  EXPECT_EQ(ReadOwn("ZOTA12.DAT"), "1: 8 ; 8 \r\n3: 3 ; 3 \r\n4: 1 ; 1 \r\n");
  EXPECT_FALSE(OwnExists("ZOTA.WHO"));

  const Screen& shown = last_screen_.last();
  EXPECT_EQ(last_screen_.Row(1), std::string(21, ' ') + std::string(kTitleLine));
  EXPECT_EQ(last_screen_.Row(2), "");
  // A "!" appears for each conference and a "." follows when its pointer is positive. Pointers 8,
  // 0, 3, 1 therefore give "!.", "!", "!.", "!." between "Updating." and "DONE!".
  EXPECT_EQ(last_screen_.Row(3), "Updating.!.!!.!.DONE!");
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(last_screen_.Row(row), "") << row;
  EXPECT_EQ(shown.At(3, 1).foreground, 23);  // blinking light grey
  EXPECT_EQ(shown.At(3, 9).foreground, 23);
  // Columns 1 to 9 hold "Updating.", columns 10 to 16 the progress marks in colour 7, and columns
  // 17 to 21 "DONE!" in colour 15.
  EXPECT_EQ(shown.At(3, 10).foreground, 7);
  EXPECT_EQ(shown.At(3, 11).foreground, 7);
  EXPECT_EQ(shown.At(3, 17).foreground, 15);
  EXPECT_EQ(shown.At(3, 21).foreground, 15);
  for (int column : {1, 10, 17}) EXPECT_EQ(shown.At(3, column).background, 0);
  ExpectClearedScreen();
  EXPECT_EQ(screen_.beeps(), 0);
  EXPECT_TRUE(keyboard_.pauses().empty());
}

// No tally is touched; ZOTA.WHO stays, but after a number given, as after every /O<n>: a
// later plain /O must not update the last caller's tally again.
TEST_F(LogOffTallyTest, UserDataNotFoundTouchesNoTally) {
  SetConferenceCount(2);
  SetPointers(5, {1, 2});
  // User 5 has pointers, a tally and a set-aside tally, so a run that wrongly settled on user 5
  // would change at least one of these files.
  WriteOwn("ZOTA5.DAT", "1: 0 ; 0 \r\n");
  WriteOwn("ZOTA5.TMP", "2: 0 ; 0 \r\n");
  static const struct {
    const char* what;
    const char* tail;
    std::optional<std::string> who_file;
    bool who_file_gone;
  } cases[] = {
      {"ZOTA.WHO missing", "/O", std::nullopt, false},
      {"ZOTA.WHO empty", "/O", "", false},
      {"ZOTA.WHO beyond 16 bits", "/O", " 40000 \r\n", false},
      {"user number given beyond 16 bits", "/O40000", " 5 \r\n", true},
      {"no number given", "/OX", std::nullopt, false},
  };
  for (const auto& c : cases) {
    screen_ = Screen();
    // The recorder is attached to the new screen, since the message rows below are read through
    // it.
    screen_.SetDisplay(&last_screen_);
    keyboard_ = ScriptedKeyboard();
    std::filesystem::remove(caller_dir_ + "/ZOTA.WHO");
    if (c.who_file) WriteOwn("ZOTA.WHO", *c.who_file);
    // Taken after ZOTA.WHO is planted and before the run, so the comparison covers the whole
    // caller directory. The one permitted change, a ZOTA.WHO removed after a given number, is made
    // in the expected map.
    auto caller_files = CallerFiles();
    if (c.who_file_gone) caller_files.erase("ZOTA.WHO");
    auto host_files = HostFiles();

    EXPECT_EQ(Run(c.tail), 0) << c.what;
    EXPECT_EQ(last_screen_.Row(3), "User data not found!") << c.what;
    EXPECT_EQ(last_screen_.last().At(3, 1).foreground, 4) << c.what;
    EXPECT_EQ(last_screen_.Row(4), "") << c.what;
    EXPECT_EQ(screen_.beeps(), 1) << c.what;
    // The message stays up for one pause of 2 before the screen is cleared.
    EXPECT_EQ(keyboard_.pauses(), std::vector<int>{2}) << c.what;
    ExpectClearedScreen();
    EXPECT_EQ(CallerFiles(), caller_files) << c.what;
    EXPECT_EQ(HostFiles(), host_files) << c.what;
  }
}

TEST_F(LogOffTallyTest, SecondLogOffWithoutALogOnFindsNoUser) {
  SetConferenceCount(1);
  SetPointers(4, {6});
  WriteOwn("ZOTA.WHO", " 4 \r\n");
  EXPECT_EQ(Run("/O"), 0);
  EXPECT_EQ(ReadOwn("ZOTA4.DAT"), "1: 6 ; 6 \r\n");
  // The pointer moves on so that a second update would be visible as "1: 6 ; 9".
  board_.SetPointer(1, 4, 9);
  EXPECT_EQ(Run("/O"), 0);
  EXPECT_EQ(last_screen_.Row(3), "User data not found!");
  EXPECT_EQ(ReadOwn("ZOTA4.DAT"), "1: 6 ; 6 \r\n");
}

// The number in the tail wins over ZOTA.WHO, whatever that file holds. A space before the number,
// a lower-case switch and a fraction are accepted; 12.4 ends as user 12.
TEST_F(LogOffTallyTest, UserNumberGivenIsTakenAsItStandsAndZotaWhoIsGone) {
  SetConferenceCount(1);
  SetPointers(5, {50});
  SetPointers(12, {120});
  static const struct {
    const char* tail;
    std::optional<std::string> who_file;
  } cases[] = {{"/O12", " 5 \r\n"}, {"/O 12", std::nullopt}, {"/o12.4", "junk"}};
  for (const auto& c : cases) {
    // Removed so that the tally found after the run was made by this case and not by the one
    // before.
    std::filesystem::remove(caller_dir_ + "/ZOTA12.DAT");
    if (c.who_file) WriteOwn("ZOTA.WHO", *c.who_file);
    EXPECT_EQ(Run(c.tail), 0) << c.tail;
    EXPECT_EQ(ReadOwn("ZOTA12.DAT"), "1: 120 ; 120 \r\n") << c.tail;
    EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA12.DAT"})) << c.tail;
  }
}

// A conference step that fails still exits with 0. The failure is appended to ZOTA.ERR, and the
// tally keeps its old content even if earlier conferences had already been merged.
TEST_F(LogOffTallyTest, FailedConferenceStepIsLoggedAndLeavesTheTallyAsItWas) {
  SetConferenceCount(3);
  SetPointers(2, {10, 20, 30});
  const std::string old_tally = "1: 5 ; 6 \r\n3: 7 ; 8 \r\n";
  const std::string earlier_log = "Date:Dec 20,95\r\nUser number: 9 \r\nLMR File: x\r\n";
  // Conference 2's last-read file cannot be read: a directory stands in its place.
  std::filesystem::remove(board_.LastReadPath(2));
  std::filesystem::create_directory(board_.LastReadPath(2));
  static const struct {
    const char* what;
    const char* who_file;
    const char* lmr_file;
    int code;
    const char* screen_row;
  } cases[] = {
      {"user 0", " 0 \r\n", "\\SFMSG01.LMR", 63, "Updating.!"},
      {"text that is no number reads as user 0", "abc\r\n", "\\SFMSG01.LMR", 63, "Updating.!"},
      {"unreadable last-read file", " 2 \r\n", "\\SFMSG02.LMR", 75, "Updating.!.!"},
  };
  for (const auto& c : cases) {
    screen_ = Screen();
    screen_.SetDisplay(nullptr);
    WriteOwn("ZOTA2.DAT", old_tally);
    // Log and tally are written anew for each case, because the run before has appended its own
    // entry to the log.
    WriteOwn("ZOTA.ERR", earlier_log);
    WriteOwn("ZOTA.WHO", c.who_file);

    EXPECT_EQ(Run("/O"), 0) << c.what;
    // The earlier entry must come first and unchanged. The user in the new entry is 0 for the two
    // cases with code 63 and 2 for the unreadable file.
    EXPECT_EQ(ReadOwn("ZOTA.ERR"),
              earlier_log + ErrorLogEntry("Dec 21,95", c.code == 63 ? 0 : 2, c.lmr_file, c.code))
        << c.what;
    // With user 2, conference 1 and its pointer 10 were done before conference 2 failed, yet "1: 5
    // ; 10" must not reach the tally.
    EXPECT_EQ(ReadOwn("ZOTA2.DAT"), old_tally) << c.what;
    EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA.ERR", "ZOTA2.DAT"}))
        << c.what;
    // The screen stays as the run left it: no "DONE!", not cleared, the window still set.
    ExpectTitleBar();
    // The "!" is shown before a conference is read and the "." after, so the row ends at the
    // conference that failed: "!" for conference 1, "!.!" for conference 2.
    EXPECT_EQ(Row(3), c.screen_row) << c.what;
    EXPECT_EQ(Row(4), "") << c.what;
    EXPECT_EQ(screen_.window_top(), 3);
  }
}

// A missing last-read file merely means no pointer, but a missing directory is a failure. No tally
// is created by it, and one that exists is not altered.
TEST_F(LogOffTallyTest, MissingLastReadDirectoryIsLoggedWithTheTallyUnchanged) {
  SetConferenceCount(2);
  std::filesystem::remove_all(board_.last_read_dir());
  WriteOwn("ZOTA.WHO", " 7 \r\n");
  EXPECT_EQ(Run("/O"), 0);
  EXPECT_EQ(ReadOwn("ZOTA.ERR"), ErrorLogEntry("Dec 21,95", 7, "\\SFMSG01.LMR", 76));
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA.ERR"}));
  EXPECT_EQ(Row(3), "Updating.!");

  WriteOwn("ZOTA7.DAT", "2: 1 ; 1 \r\n");
  EXPECT_EQ(Run("/O7"), 0);
  EXPECT_EQ(ReadOwn("ZOTA7.DAT"), "2: 1 ; 1 \r\n");
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA.ERR", "ZOTA7.DAT"}));
}

TEST_F(LogOffTallyTest, HostFilesAreNeverCreated) {
  // The conference file does not exist yet in this first run, and reading it must not bring it
  // into being.
  SetPointers(2, {5});
  WriteOwn("ZOTA2.DAT", "1: 1 ; 2 \r\n");
  auto host_files = HostFiles();
  EXPECT_EQ(Run("/O2"), 0);
  EXPECT_EQ(HostFiles(), host_files);

  SetConferenceCount(3);
  // Taken again, since setting the conferences has just written the conference file. Only
  // conference 1 has a last-read file; those of conferences 2 and 3 are absent.
  host_files = HostFiles();
  EXPECT_EQ(Run("/O2"), 0);
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 1 ; 5 \r\n");
  EXPECT_EQ(HostFiles(), host_files) << "missing last-read files stay missing";
}

// No conference at all differs from conferences without a positive pointer: the latter remove the
// tally, while here it stays as it was.
TEST_F(LogOffTallyTest, NoConferenceLeavesTheTallyUnchanged) {
  SetPointers(2, {5});
  WriteOwn("ZOTA2.DAT", "1: 1 ; 2 \r\n");
  EXPECT_EQ(Run("/O2"), 0) << "conference file missing";
  EXPECT_EQ(last_screen_.Row(3), "Updating.DONE!");
  WriteNativeFile(board_.conference_dir() + "/SFMCONF.DAT", std::string(100, 'x'));
  EXPECT_EQ(Run("/O2"), 0) << "conference file shorter than one record";
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 1 ; 2 \r\n");
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA2.DAT"}));

  // The conference count follows from the length of the file, as the content is nothing but "x".
  // Only conference 1 has a pointer, hence the single "." among the marks.
  WriteNativeFile(board_.conference_dir() + "/SFMCONF.DAT", std::string(1300, 'x'));
  EXPECT_EQ(Run("/O2"), 0);
  EXPECT_EQ(last_screen_.Row(3), "Updating.!.!!!!!!!!!DONE!");
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 1 ; 5 \r\n");
}

// ZOTA<n>.TMP takes precedence over ZOTA<n>.DAT as the old tally. Pointer 9 on the set-aside "2: 4
// ; 5" gives "2: 4 ; 9"; starting from the .DAT would give "2: 1 ; 9".
TEST_F(LogOffTallyTest, SetAsideTallyIsTakenAsTheOldTally) {
  SetConferenceCount(2);
  SetPointers(2, {0, 9});
  WriteOwn("ZOTA2.TMP", "2: 4 ; 5 \r\n");
  WriteOwn("ZOTA2.DAT", "2: 1 ; 1 \r\n");
  EXPECT_EQ(Run("/O2"), 0);
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "2: 4 ; 9 \r\n");
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA2.DAT"}));

  // Also when nothing else is done: no conference, or a failed conference step.
  WriteOwn("ZOTA2.TMP", "2: 3 ; 3 \r\n");
  std::filesystem::remove(board_.conference_dir() + "/SFMCONF.DAT");
  EXPECT_EQ(Run("/O2"), 0);
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "2: 3 ; 3 \r\n");
  WriteOwn("ZOTA0.TMP", "2: 3 ; 4 \r\n");
  SetConferenceCount(2);
  // 0.2 ends as user 0, whose conference step fails and is logged. The set-aside tally must be
  // back under its .DAT name all the same.
  EXPECT_EQ(Run("/O0.2"), 0);
  EXPECT_EQ(ReadOwn("ZOTA0.DAT"), "2: 3 ; 4 \r\n");
  EXPECT_EQ(OwnFileNames(),
            (std::vector<std::string>{"ZOTA.CFG", "ZOTA.ERR", "ZOTA0.DAT", "ZOTA2.DAT"}));
}

// Tallies, set-aside tallies and half-written work files of other users must survive a log-off,
// including user 12's, whose number merely ends in the digit 2.
TEST_F(LogOffTallyTest, OtherUsersFilesAreLeftAlone) {
  SetConferenceCount(1);
  SetPointers(2, {5});
  SetPointers(3, {6});
  WriteOwn("ZOTA3.DAT", "1: 1 ; 1 \r\n");
  WriteOwn("ZOTA3.TMP", "1: 2 ; 2 \r\n");
  WriteOwn("ZOTA4.TMP", "1: 3 ; 3 \r\n");
  WriteOwn("ZOTA5.WRK", "1: 4 ");
  WriteOwn("ZOTA12.DAT", "1: 5 ; 5 \r\n");
  auto before = CallerFiles();
  EXPECT_EQ(Run("/O2"), 0);
  auto after = CallerFiles();
  EXPECT_EQ(after["ZOTA2.DAT"], "1: 5 ; 5 \r\n");
  after.erase("ZOTA2.DAT");
  // Indexing adds an empty entry when there is no lock file, so this accepts an absent lock file
  // as well as an empty one; the erase then takes it out of the comparison.
  EXPECT_EQ(after["ZOTA.LCK"], "");
  after.erase("ZOTA.LCK");
  EXPECT_EQ(after, before);
}

// A five-digit user makes a name of nine characters before the dot, which must not be shortened.
// The second run finds the first tally under it: the start stays 77 while the end moves to 80.
TEST_F(LogOffTallyTest, UsersAboveNineThousandNineHundredNinetyNine) {
  SetConferenceCount(1);
  SetPointers(12345, {77});
  EXPECT_EQ(Run("/O12345"), 0);
  EXPECT_EQ(ReadOwn("ZOTA12345.DAT"), "1: 77 ; 77 \r\n");
  board_.SetPointer(1, 12345, 80);
  EXPECT_EQ(Run("/O12345"), 0);
  EXPECT_EQ(ReadOwn("ZOTA12345.DAT"), "1: 77 ; 80 \r\n");
}

TEST_F(LogOffTallyTest, EightLogOffsStartedTogetherInOneCallerDirectoryAllLand) {
  SetConferenceCount(3);
  for (int user = 1; user <= 8; ++user) SetPointers(user, {user * 10, 0, user * 10 + 3});
  // Users with an even number begin with an old tally. Its line for conference 2 has to vanish,
  // since their pointer there is 0.
  for (int user = 2; user <= 8; user += 2) WriteOwn(TallyName(user), "1: 1 ; 2 \r\n2: 3 ; 4 \r\n");
  WriteOwn("ZOTA.WHO", " 9 \r\n");
  // Users 9 and 10 do not log off here; their files, and the log, must come through all eight runs
  // unchanged.
  WriteOwn("ZOTA9.DAT", "1: 9 ; 9 \r\n");
  WriteOwn("ZOTA10.TMP", "3: 10 ; 10 \r\n");
  WriteOwn("ZOTA.ERR", "Date:Dec 20,95\r\n");
  auto caller_files = CallerFiles();
  auto host_files = HostFiles();

  // Every run waits at the gate until all eight are there, so that all start together.
  std::latch gate(8);
  // Sized before the threads start, so that each thread writes its own element and the vector
  // never grows under them.
  std::vector<BinaryResult> results(8);
  std::vector<std::thread> nodes;
  for (int user = 1; user <= 8; ++user) {
    // The user number is captured by value because the loop changes it while the threads run; the
    // gate and the results are shared by reference and outlive the joins below.
    nodes.emplace_back([&, user] {
      gate.arrive_and_wait();
      results[user - 1] = RunBinary({.program = ZOTA_BINARY,
                                     .args = {"/O" + std::to_string(user)},
                                     .directory = caller_dir_});
    });
  }
  // The results may be read only after all threads have been joined.
  for (std::thread& node : nodes) node.join();
  for (const BinaryResult& result : results) EXPECT_EQ(result.exit_code, 0) << result.err;

  auto expected = caller_files;
  expected.erase("ZOTA.WHO");
  expected["ZOTA.LCK"] = "";  // the run lock, held shared by every log-off
  for (int user = 1; user <= 8; ++user) {
    std::string p = " " + std::to_string(user * 10) + " ";
    std::string q = " " + std::to_string(user * 10 + 3) + " ";
    // User 2 keeps the old start, "1: 1 ; 20" and "3: 23 ; 23"; user 1 has no old tally and gets
    // "1: 10 ; 10" and "3: 13 ; 13".
    expected[TallyName(user)] = user % 2 == 0
                                    ? "1: 1 ;" + p + "\r\n3:" + q + ";" + q + "\r\n"
                                    : "1:" + p + ";" + p + "\r\n3:" + q + ";" + q + "\r\n";
  }
  EXPECT_EQ(CallerFiles(), expected);
  EXPECT_EQ(HostFiles(), host_files);
}

}  // namespace
}  // namespace zota
