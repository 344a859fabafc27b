#include "calls/log_on_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/title_line.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

class LogOnSnapshotTest : public ZotaFixture {
 protected:
  std::string WhoIsOnPath() const { return board_.user_dir() + "/SFWHOSON.DAT"; }

  // The who-is-on record: the user index, then six bytes the snapshot must not look at.
  void SetWhoIsOnRecord(std::int16_t user_index) {
    std::string record(8, '\xff');
    auto bits = static_cast<std::uint16_t>(user_index);
    record[0] = static_cast<char>(bits & 0xff);
    record[1] = static_cast<char>(bits >> 8);
    WriteNativeFile(WhoIsOnPath(), record);
  }

  void ExpectTitleRows() const {
    EXPECT_EQ(Row(1), kTitleLine);
    EXPECT_EQ(Row(2), "      " + std::string(kSecondTitleLine));
    EXPECT_EQ(Row(3), "");
  }
};

TEST_F(LogOnSnapshotTest, NotesTheCallerOnLineAsUserIndexPlusOne) {
  static const struct {
    std::int16_t user_index;
    const char* who_file;
  } cases[] = {
      {4, " 5 \r\n"}, {0, " 1 \r\n"}, {-1, " 0 \r\n"}, {-5, "-4 \r\n"}, {32766, " 32767 \r\n"},
  };
  for (const auto& c : cases) {
    screen_ = Screen();
    SetWhoIsOnRecord(c.user_index);
    std::string host_file = ReadNativeFile(WhoIsOnPath());
    WriteOwn("ZOTA.WHO", " 1234 \r\n 99 \r\n");

    EXPECT_EQ(Run("/I"), 0) << c.user_index;
    EXPECT_EQ(ReadOwn("ZOTA.WHO"), c.who_file) << c.user_index;
    ExpectTitleRows();
    EXPECT_EQ(Row(4), "Reading User. FOUND!") << c.user_index;
    for (int row = 5; row <= 25; ++row) EXPECT_EQ(Row(row), "") << c.user_index;
    EXPECT_EQ(ReadNativeFile(WhoIsOnPath()), host_file);
  }
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA.WHO"}));
  EXPECT_TRUE(keyboard_.pauses().empty());
}

TEST_F(LogOnSnapshotTest, PrintsInTheColoursInForceWithNoTitleBar) {
  SetWhoIsOnRecord(11);
  EXPECT_EQ(Run("/i"), 0);
  EXPECT_EQ(ReadOwn("ZOTA.WHO"), " 12 \r\n");
  for (int row = 1; row <= 25; ++row) {
    for (int column : {1, 10, 80}) {
      EXPECT_EQ(screen_.At(row, column).foreground, kStartColours) << row << "," << column;
      EXPECT_EQ(screen_.At(row, column).background, kStartColours) << row << "," << column;
    }
  }
  EXPECT_EQ(screen_.window_top(), 1);
  EXPECT_EQ(screen_.window_bottom(), 25);
}

// A who-is-on file without a whole record names no caller: the run fails, ZOTA.WHO is left
// empty, and the next log-off finds no user instead of counting the call for user 1.
TEST_F(LogOnSnapshotTest, NoWholeWhoIsOnRecordFailsAndTheNextLogOffFindsNoUser) {
  static const struct {
    const char* what;
    int bytes;  // the file's length, or -1 for no file
    const char* failure;
  } cases[] = {
      {"missing", -1, "File not found: "},
      {"empty", 0, "Input past end of file: "},
      {"shorter than one record", 7, "Input past end of file: "},
  };
  board_.SetConferences({"General"});
  board_.SetLastRead(1, {40, 50});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen_ = Screen();
    std::filesystem::remove(WhoIsOnPath());
    if (c.bytes >= 0) WriteNativeFile(WhoIsOnPath(), std::string(c.bytes, '\0'));
    WriteOwn("ZOTA.WHO", " 2 \r\n");

    EXPECT_EQ(Run("/I"), 255);
    ExpectTitleRows();
    EXPECT_EQ(Row(4), "Reading User.");
    const std::vector<std::string> report =
        RowsOfLines({c.failure + board_.user_dir() + "\\SFWHOSON.DAT",
                     "ZOTA.CFG item 6 (the user directory) is \"" + board_.user_dir() + "\".",
                     "Press any key to return to system"});
    EXPECT_EQ(RowsFrom(5, report.size()), report);
    EXPECT_EQ(ReadOwn("ZOTA.WHO"), "");
    EXPECT_EQ(NativeFileExists(WhoIsOnPath()), c.bytes >= 0);

    screen_ = Screen();
    // "User data not found!" (its beep) and no tally: not user 1's, not user 2's.
    EXPECT_EQ(Run("/O"), 0);
    EXPECT_EQ(screen_.beeps(), 1);
    EXPECT_EQ(ReadOwn("ZOTA.WHO"), "");
    EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA.WHO"}));
  }
}

TEST_F(LogOnSnapshotTest, UserIndex32767OverflowsWithTheSnapshotFileEmptied) {
  SetWhoIsOnRecord(32767);
  WriteOwn("ZOTA.WHO", " 5 \r\n");
  EXPECT_EQ(Run("/I"), 255);
  // An empty ZOTA.WHO sends the next log-off to "User data not found!" rather than to the
  // tally of the caller noted before.
  EXPECT_EQ(ReadOwn("ZOTA.WHO"), "");
  ExpectTitleRows();
  EXPECT_EQ(Row(4), "Reading User.");
  EXPECT_EQ(Row(5), "Overflow");
  EXPECT_EQ(Row(6), "Press any key to return to system");
}

TEST_F(LogOnSnapshotTest, MissingUserDirectoryFailsWithTheSnapshotFileUntouched) {
  std::filesystem::remove_all(board_.user_dir());
  WriteOwn("ZOTA.WHO", " 5 \r\n");
  EXPECT_EQ(Run("/I"), 255);
  EXPECT_EQ(ReadOwn("ZOTA.WHO"), " 5 \r\n");
  EXPECT_EQ(Row(4), "Reading User.");
  const std::vector<std::string> failure =
      RowsOfLines({"Path not found: " + board_.user_dir() + "\\SFWHOSON.DAT"});
  EXPECT_EQ(RowsFrom(5, failure.size()), failure);
  EXPECT_FALSE(std::filesystem::exists(board_.user_dir()));
}

}  // namespace
}  // namespace zota
