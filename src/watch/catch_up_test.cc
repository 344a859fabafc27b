#include "watch/catch_up.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/board_random.h"
#include "board/board_writer.h"
#include "console/screen.h"
#include "driver/program.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/system_file_system.h"
#include "testing/temp_dir.h"
#include "testing/test_workers.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// A caller directory beside a board whose files all lie in one directory, as zota-board
// makes them, with a run context for in-process runs.
class BoardAndTallies {
 public:
  explicit BoardAndTallies(int workers = kTestWorkers)
      : threads_(workers),
        caller_dir_(temp_.MakeDirectory("node")),
        board_dir_(temp_.MakeDirectory("board")),
        board_(board_dir_, board_dir_, board_dir_),
        clock_(LocalTime{2024, 3, 1, 12, 0, 0}),
        context_{files_, screen_, keyboard_, clock_, threads_, caller_dir_} {
    WriteNativeFile(caller_dir_ + "/ZOTA.CFG", "Board\r\n1\r\n" + temp_.path() + "/REPORT.TXT\r\n" +
                                                   board_dir_ + "\r\n" + board_dir_ + "\r\n" +
                                                   board_dir_ + "\r\n");
  }

  // Every file of the caller directory with its bytes, but the run lock and ZOTA.CFG.
  std::map<std::string, std::string> Tallies() const {
    // Nothing else is filtered out, so a temporary file left behind by a run also makes a
    // comparison of two maps fail.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(caller_dir_)) {
      std::string name = entry.path().filename().string();
      if (name != "ZOTA.LCK" && name != "ZOTA.CFG")
        files[name] = ReadNativeFile(entry.path().string());
    }
    return files;
  }
  void SetTally(int user, const std::string& content) const {
    WriteNativeFile(caller_dir_ + "/ZOTA" + std::to_string(user) + ".DAT", content);
  }
  // Runs the program inside this process on the same context_ that the catch-ups use; the tests
  // expect 0 back.
  int Run(const std::string& command_tail) { return RunProgram(context_, command_tail); }

  Threads threads_;
  TempDir temp_;
  std::string caller_dir_;
  std::string board_dir_;
  BoardFiles board_;
  std::unique_ptr<FileSystem> system_files_ = OpenSystemFileSystem(threads_);
  FileSystem& files_ = *system_files_;
  Screen screen_;
  ScriptedKeyboard keyboard_;
  FixedClock clock_;
  RunContext context_;
};

// One catch-up after one change to the board, for user 2 of three conferences; users 1 and 3
// read in conference 1 and must be left alone.
struct Case {
  const char* what;
  // An empty list leaves user 2 at the zeros the setup writes, and an empty tally means that no
  // file is made.
  std::vector<std::int32_t> pointers;  // user 2's in conferences 1 to 3 before
  std::string tally;                   // user 2's before
  std::function<void(BoardAndTallies&)> change;
  std::vector<int> changed_conferences;
  std::string expected;  // user 2's after ("" for no file)
  bool replaced;
};

// Gives the bytes of a tally file: CR LF follows every line, the last one included.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\r\n";
  return out;
}

void SetPointer(BoardAndTallies& b, int conference, int user, std::int32_t pointer) {
  b.board_.SetPointer(conference, user, pointer);
}

TEST(CatchUpTest, FollowsTheLogOffRuleButLeavesALineWhosePointerReadsZero) {
  // The first number of a line stays and the second follows the pointer: "1: 8 ; 10 " with pointer
  // 15 becomes "1: 8 ; 15 ". A conference without a line gets its pointer twice, as in "2: 5 ; 5
  // ". The unusual spacing of "2:20; 20 " must survive byte for byte, since that pointer does not
  // move.
  const Case cases[] = {
      {"new conference",
       {10, 0, 0},
       Lines({"1: 10 ; 10 "}),
       [](BoardAndTallies& b) { SetPointer(b, 2, 2, 5); },
       {2},
       Lines({"1: 10 ; 10 ", "2: 5 ; 5 "}),
       true},
      {"pointer up",
       {10, 20, 0},
       Lines({"1: 8 ; 10 ", "2:20; 20 "}),
       [](BoardAndTallies& b) { SetPointer(b, 1, 2, 15); },
       {1},
       Lines({"1: 8 ; 15 ", "2:20; 20 "}),
       true},
      {"pointer down but positive",
       {10, 20, 0},
       Lines({"1: 8 ; 10 ", "2: 20 ; 20 "}),
       [](BoardAndTallies& b) { SetPointer(b, 1, 2, 4); },
       {1},
       Lines({"1: 8 ; 4 ", "2: 20 ; 20 "}),
       true},
      {"pointer 0 for a line that exists, beside one that moves",
       {10, 20, 0},
       Lines({"1: 8 ; 10 ", "2: 20 ; 20 "}),
       [](BoardAndTallies& b) {
         // The move in conference 1 forces the tally to be rewritten, which shows that conference
         // 2's line is carried over and not dropped.
         SetPointer(b, 1, 2, 12);
         SetPointer(b, 2, 2, 0);
       },
       {1, 2},
       Lines({"1: 8 ; 12 ", "2: 20 ; 20 "}),
       true},
      {"negative pointer for a line that exists",
       {10, 20, 0},
       Lines({"1: 8 ; 10 ", "2: 20 ; 20 "}),
       [](BoardAndTallies& b) { SetPointer(b, 2, 2, -3); },
       {2},
       Lines({"1: 8 ; 10 ", "2: 20 ; 20 "}),
       false},
      {"new user beyond the end of the file",
       {},
       "",
       [](BoardAndTallies& b) { SetPointer(b, 3, 2, 7); },
       {3},
       Lines({"3: 7 ; 7 "}),
       true},
      {"user without any positive pointer keeps the tally",
       {0, 0, 0},
       Lines({"1: 8 ; 10 "}),
       [](BoardAndTallies& b) { SetPointer(b, 1, 2, -5); },
       {1},
       Lines({"1: 8 ; 10 "}),
       false},
      {"user without any positive pointer and no tally",
       {0, 0, 0},
       "",
       [](BoardAndTallies& b) { SetPointer(b, 2, 2, -1); },
       {2},
       "",
       false},
      {"file replaced by a rename",
       {10, 20, 0},
       Lines({"1: 8 ; 10 ", "2: 20 ; 20 "}),
       [](BoardAndTallies& b) {
         // Another file of the same length takes over the name, so the catch-up has to open it by
         // name again; a handle kept from the first run would still show 10.
         std::string path = b.board_.LastReadPath(1);
         std::string content = ReadNativeFile(path);
         content[4] = 30;  // user 2's pointer, low byte: 10 becomes 30
         WriteNativeFile(path + ".new", content);
         std::filesystem::rename(path + ".new", path);
       },
       {1},
       Lines({"1: 8 ; 30 ", "2: 20 ; 20 "}),
       true},
      {"file shorter than before",
       {10, 20, 0},
       Lines({"1: 8 ; 10 ", "2: 20 ; 20 "}),
       [](BoardAndTallies& b) {
         // Four bytes hold user 1's record only. User 2's pointer now lies past the end and counts
         // like a 0, so the line for conference 2 stays.
         std::filesystem::resize_file(b.board_.LastReadPath(2), 4);
         SetPointer(b, 1, 2, 11);
       },
       {1, 2},
       Lines({"1: 8 ; 11 ", "2: 20 ; 20 "}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardAndTallies b;
    b.board_.SetConferences({"One", "Two", "Three"});
    for (int conference = 1; conference <= 3; ++conference) {
      // User 1 gets 101, 102 and 103. User 3 has a record in conference 1 only, so the other two
      // files end before it.
      std::vector<std::int32_t> records = {100 + conference, 0};
      if (conference == 1) records.push_back(300);
      b.board_.SetLastRead(conference, records);
      if (c.pointers.size() >= static_cast<std::size_t>(conference)) {
        SetPointer(b, conference, 2, c.pointers[conference - 1]);
      }
    }
    b.SetTally(1, Lines({"1: 90 ; 101 ", "2: 102 ; 102 ", "3: 103 ; 103 "}));
    b.SetTally(3, Lines({"1: 300 ; 300 "}));
    if (!c.tally.empty()) b.SetTally(2, c.tally);

    CatchUp catch_up(b.board_dir_, b.board_dir_);
    // A new CatchUp starts with everything pending, so this run takes all three files into its
    // snapshot. Without it the second run would read the whole board and not just the reported
    // change.
    CatchUpResult first = catch_up.Run(b.context_);
    ASSERT_EQ(first.state, BoardState::kReady);
    ASSERT_EQ(first.replaced, std::vector<std::int32_t>{}) << "the tallies fit the board before";
    std::map<std::string, std::string> before = b.Tallies();
    EXPECT_FALSE(catch_up.pending());

    c.change(b);
    // Only the conferences reported here are read again by the next run.
    for (int conference : c.changed_conferences) catch_up.LastReadFileChanged(conference);
    EXPECT_TRUE(catch_up.pending());
    CatchUpResult result = catch_up.Run(b.context_);
    EXPECT_EQ(result.state, BoardState::kReady);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.replaced,
              c.replaced ? std::vector<std::int32_t>{2} : std::vector<std::int32_t>{});
    // Starting from the earlier directory and altering only user 2's entry also proves that the
    // tallies of users 1 and 3 kept their bytes and that no file was added.
    std::map<std::string, std::string> expected = before;
    if (c.expected.empty()) {
      // Erasing a name that is not in the map does nothing, which suits the case where user 2 had
      // no tally to begin with.
      expected.erase("ZOTA2.DAT");
    } else {
      expected["ZOTA2.DAT"] = c.expected;
    }
    EXPECT_EQ(b.Tallies(), expected);
  }
}

// A tally in another letter case is the user's tally, replaced under its name: found user by
// user for a few users, from one listing of the caller directory for many.
TEST(CatchUpTest, ReplacesEachTallyUnderTheSpellingItStandsUnder) {
  for (int users : {2, 12}) {
    SCOPED_TRACE(users);
    BoardAndTallies b;
    b.board_.SetConferences({"One"});
    b.board_.SetLastRead(1, std::vector<std::int32_t>(users, 10));
    std::map<std::string, std::string> expected;
    for (int user = 1; user <= users; ++user) {
      const std::string name = (user % 2 == 0 ? "zota" : "Zota") + std::to_string(user) +
                               (user % 2 == 0 ? ".dat" : ".Dat");
      WriteNativeFile(b.caller_dir_ + "/" + name, user == 1 ? "1: 1 ; 1 \r\n" : "1: 5 ; 5 \r\n");
      expected[name] = "1: 5 ; 10 \r\n";
    }
    // Set aside by a stopped walk, beside the tally: the newer, taken back first.
    WriteNativeFile(b.caller_dir_ + "/ZOTA1.TMP", "1: 5 ; 5 \r\n");
    CatchUp catch_up(b.board_dir_, b.board_dir_);
    CatchUpResult result = catch_up.Run(b.context_);
    EXPECT_EQ(result.state, BoardState::kReady);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.replaced.size(), static_cast<std::size_t>(users));
    EXPECT_EQ(b.Tallies(), expected);
  }
}

// The board without what a catch-up needs: nothing is read as zeros and no tally changes.
TEST(CatchUpTest, WaitsForABoardWithoutLastReadFilesOrConferences) {
  BoardAndTallies b;
  b.SetTally(1, Lines({"1: 5 ; 9 "}));
  CatchUp catch_up(b.board_dir_, b.board_dir_);
  EXPECT_EQ(catch_up.Run(b.context_).state, BoardState::kNoConferences);

  b.board_.SetConferences({"One", "Two"});
  // The run above stored a count of 0 and cleared its flag, so without this call the new
  // conferences would not be noticed.
  catch_up.ConferenceFileChanged();
  EXPECT_EQ(catch_up.Run(b.context_).state, BoardState::kNoLastReadFile);

  std::filesystem::remove_all(b.board_dir_);
  catch_up.EverythingChanged();
  // Reading the conference count is what fails here, but as both paths are the same directory, the
  // state names the last-read one.
  EXPECT_EQ(catch_up.Run(b.context_).state, BoardState::kLastReadDirectoryMissing);
  // Apart, either directory may be the one missing.
  BoardAndTallies apart;
  apart.board_.SetConferences({"One"});
  // The conference count can be read here, so the missing directory only shows when the last-read
  // files are looked for.
  CatchUp no_last_read(apart.board_dir_, apart.temp_.path() + "/gone");
  EXPECT_EQ(no_last_read.Run(apart.context_).state, BoardState::kLastReadDirectoryMissing);
  CatchUp no_conferences(apart.temp_.path() + "/gone", apart.board_dir_);
  EXPECT_EQ(no_conferences.Run(apart.context_).state, BoardState::kConferenceDirectoryMissing);
  EXPECT_EQ(b.Tallies().at("ZOTA1.DAT"), Lines({"1: 5 ; 9 "}));
  // Each run of catch_up so far returned before the point where all_changed_ is cleared, so its
  // work is still waiting.
  EXPECT_TRUE(catch_up.pending());

  // Back again, with conference 2 read since: counted from the files as they are.
  std::filesystem::create_directory(b.board_dir_);
  b.board_.SetConferences({"One", "Two"});
  // Conference 1 has no last-read file, so its pointer reads as 0 and the old line is kept;
  // conference 2 gets a new line from pointer 40.
  b.board_.SetLastRead(2, {40});
  catch_up.EverythingChanged();
  CatchUpResult result = catch_up.Run(b.context_);
  EXPECT_EQ(result.state, BoardState::kReady);
  EXPECT_EQ(result.replaced, std::vector<std::int32_t>{1});
  EXPECT_EQ(b.Tallies().at("ZOTA1.DAT"), Lines({"1: 5 ; 9 ", "2: 40 ; 40 "}));
}

// A log-off of any user under way keeps the catch-up out: it waits, then fails as a whole with
// its work left pending and no tally touched.
TEST(CatchUpTest, WaitsForALogOffOfAnyUser) {
  BoardAndTallies b;
  b.context_.lock_wait_ms = 50;
  b.board_.SetConferences({"One"});
  b.board_.SetLastRead(1, {5, 6});
  CatchUp catch_up(b.board_dir_, b.board_dir_);
  std::unique_ptr<FileLock> log_off =
      b.files_.LockRange(b.context_.OwnFile("ZOTA.LCK"), 2 + 2, 1, 0);
  ASSERT_NE(log_off, nullptr);
  try {
    catch_up.Run(b.context_);
    ADD_FAILURE() << "ran beside user 2's log-off";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.ReportLine(), "Permission denied: " + b.caller_dir_ + "\\ZOTA.LCK");
  }
  EXPECT_TRUE(b.Tallies().empty());
  EXPECT_TRUE(catch_up.pending());
  log_off.reset();
  EXPECT_EQ(catch_up.Run(b.context_).replaced, (std::vector<std::int32_t>{1, 2}));
}

// A conference added to SFMCONF.DAT is read for every user at the next catch-up.
TEST(CatchUpTest, ConferenceAddedIsReadForEveryUser) {
  BoardAndTallies b;
  b.board_.SetConferences({"One"});
  b.board_.SetLastRead(1, {5, 6});
  // This file exists before SFMCONF.DAT names its conference, so the first run must leave it out
  // of the tallies.
  b.board_.SetLastRead(2, {0, 8});
  CatchUp catch_up(b.board_dir_, b.board_dir_);
  EXPECT_EQ(catch_up.Run(b.context_).replaced, (std::vector<std::int32_t>{1, 2}));
  b.board_.SetConferences({"One", "Two"});
  // Conference 2's file is not reported separately: the larger count marks the conference as
  // changed by itself. User 1 has 0 there, so only user 2 is replaced.
  catch_up.ConferenceFileChanged();
  EXPECT_EQ(catch_up.Run(b.context_).replaced, std::vector<std::int32_t>{2});
  EXPECT_EQ(b.Tallies().at("ZOTA2.DAT"), Lines({"1: 6 ; 6 ", "2: 8 ; 8 "}));
}

// Many conferences added at once are read for every user too; a conference without a last-read
// file keeps its lines, past the last one with a file as well, and one that gets a file is read
// from then on.
TEST(CatchUpTest, ConferencesWithoutAFileKeepTheirLinesTillOneComes) {
  BoardAndTallies b;
  b.board_.SetConferences({"One"});
  b.board_.SetLastRead(1, {5, 6});
  b.SetTally(1, Lines({"1: 5 ; 5 ", "3: 2 ; 4 ", "30: 7 ; 9 ", "41: 1 ; 1 "}));
  CatchUp catch_up(b.board_dir_, b.board_dir_);
  EXPECT_EQ(catch_up.Run(b.context_).replaced, (std::vector<std::int32_t>{1, 2}));
  // The old lines past the board's one conference went, as in a log-off.
  EXPECT_EQ(b.Tallies().at("ZOTA1.DAT"), Lines({"1: 5 ; 5 "}));

  b.SetTally(1, Lines({"1: 5 ; 5 ", "3: 2 ; 4 ", "30: 7 ; 9 ", "41: 1 ; 1 "}));
  b.board_.SetConferences(std::vector<std::string>(40, "Conference"));
  b.board_.SetLastRead(2, {0, 8});
  b.board_.SetPointer(1, 1, 6);
  catch_up.ConferenceFileChanged();
  catch_up.LastReadFileChanged(1);
  EXPECT_EQ(catch_up.Run(b.context_).replaced, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(b.Tallies().at("ZOTA1.DAT"), Lines({"1: 5 ; 6 ", "3: 2 ; 4 ", "30: 7 ; 9 "}));
  EXPECT_EQ(b.Tallies().at("ZOTA2.DAT"), Lines({"1: 6 ; 6 ", "2: 8 ; 8 "}));

  b.board_.SetLastRead(30, {12, 0, 0});
  b.board_.SetLastRead(35, {0, 3});
  catch_up.LastReadFileChanged(30);
  catch_up.LastReadFileChanged(35);
  EXPECT_EQ(catch_up.Run(b.context_).replaced, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(b.Tallies().at("ZOTA1.DAT"), Lines({"1: 5 ; 6 ", "3: 2 ; 4 ", "30: 7 ; 12 "}));
  EXPECT_EQ(b.Tallies().at("ZOTA2.DAT"), Lines({"1: 6 ; 6 ", "2: 8 ; 8 ", "35: 3 ; 3 "}));
}

// On a random board whose pointers move but never go to 0, each catch-up leaves every tally as
// /O<n> after each caller leaves it (for every user once a conference is added): the rule is the
// log-off's, whatever the number of workers (which merge once many users changed).
class CatchUpWorkersTest : public ::testing::TestWithParam<int> {};

TEST_P(CatchUpWorkersTest, EqualsTheLogOffForEveryUserOfARandomBoard) {
  constexpr int kUsers = 100;
  constexpr int kConferences = 12;
  BoardAndTallies watched(GetParam());
  BoardAndTallies twin;
  board::BoardShape shape{kUsers, kConferences, 7, 40, 500};
  board::CreateBoard(watched.board_dir_, shape);
  board::CreateBoard(twin.board_dir_, shape);
  ASSERT_EQ(watched.Run("/S"), 0);
  ASSERT_EQ(twin.Run("/S"), 0);
  CatchUp catch_up(watched.board_dir_, watched.board_dir_);
  EXPECT_EQ(catch_up.Run(watched.context_).replaced, std::vector<std::int32_t>{});

  board::BoardRandom random(99);
  for (int round = 1; round <= 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::set<int> callers;
    for (int move = 0; move < 15; ++move) {
      int user = 1 + static_cast<int>(random.Below(kUsers));
      callers.insert(user);
      int conference = 1 + static_cast<int>(random.Below(kConferences));
      std::int32_t pointer = board::PointerOf(watched.board_dir_, user, conference);
      // Up by some, or down but staying above 0; a pointer at 0 starts being read.
      std::int32_t next = pointer + 1 + static_cast<std::int32_t>(random.Below(20));
      if (pointer > 1 && random.Below(3) == 0)
        next = 1 + static_cast<std::int32_t>(random.Below(pointer - 1));
      for (BoardAndTallies* b : {&watched, &twin}) b->board_.SetPointer(conference, user, next);
      catch_up.LastReadFileChanged(conference);
    }
    if (round == 5) {
      // A conference comes in, read by some users already.
      std::vector<std::string> names(kConferences + 1, "Conference");
      std::vector<std::int32_t> pointers(kUsers, 0);
      for (int user = 1; user <= kUsers; user += 4) pointers[user - 1] = user;
      for (BoardAndTallies* b : {&watched, &twin}) {
        b->board_.SetConferences(names);
        b->board_.SetLastRead(kConferences + 1, pointers);
      }
      catch_up.ConferenceFileChanged();
      for (int user = 1; user <= kUsers; ++user) callers.insert(user);
    }
    CatchUpResult result = catch_up.Run(watched.context_);
    EXPECT_TRUE(result.failures.empty());
    for (int user : callers) ASSERT_EQ(twin.Run("/O" + std::to_string(user)), 0);
    ASSERT_EQ(watched.Tallies(), twin.Tallies());
  }
}

INSTANTIATE_TEST_SUITE_P(Workers, CatchUpWorkersTest, ::testing::ValuesIn(kWorkerCounts));

}  // namespace
}  // namespace zota
