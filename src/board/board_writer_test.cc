/*
 * Checks the board writer against file contents spelled out byte by byte. The helpers build the
 * expected records without the board's own record code, so a mistake there cannot hide on both
 * sides of a comparison. Some tests let CreateBoard make a board from a fixed seed, which gives
 * the same names and pointers on each run; others lay down a small file by hand and look at what
 * an operation did to it.
 */
#include "board/board_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace zota::board {
namespace {

// The text must not be longer than `width`: the subtraction is unsigned and would wrap to a huge
// count.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// A record of 128 bytes: three zeros, the length byte, the name in 40, then 84 zeros.
std::string ConferenceBytes(const std::string& name) {
  return std::string(3, '\0') + static_cast<char>(name.size()) + Padded(name, 40) +
         std::string(84, '\0');
}

// A record of 315 bytes: the length byte, the name in 30, then 284 zeros.
std::string UserBytes(const std::string& name) {
  return static_cast<char>(name.size()) + Padded(name, 30) + std::string(284, '\0');
}

// Low byte first, whatever the machine's own order: 1716 is 0x6B4 and becomes B4 06 00 00, and -5
// becomes FB FF FF FF.
std::string PointerBytes(const std::vector<std::int32_t>& pointers) {
  std::string bytes;
  for (std::int32_t p : pointers) {
    auto bits = static_cast<std::uint32_t>(p);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(bits >> shift);
  }
  return bytes;
}

// The reverse of PointerBytes. The cast to unsigned char keeps a byte of 0x80 or more from
// spreading its sign over the bits above; a tail of fewer than four bytes is ignored.
std::vector<std::int32_t> Pointers(const std::string& bytes) {
  std::vector<std::int32_t> pointers;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::uint32_t bits = 0;
    for (int b = 3; b >= 0; --b) bits = bits << 8 | static_cast<unsigned char>(bytes[i + b]);
    pointers.push_back(static_cast<std::int32_t>(bits));
  }
  return pointers;
}

std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class BoardWriterTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return ReadNativeFile(dir_ + "/" + name); }

  TempDir temp_;
  std::string dir_ = temp_.path() + "/board";
};

TEST_F(BoardWriterTest, ATinyBoardHasExactlyTheseBytes) {
  CreateBoard(dir_, {.users = 3, .conferences = 2, .seed = 7});

  EXPECT_EQ(FileNames(dir_), (std::vector<std::string>{"SFMCONF.DAT", "SFMSG01.LMR", "SFMSG02.LMR",
                                                       "SFUSERS.DAT", "SFWHOSON.DAT"}));
  EXPECT_EQ(File("SFMCONF.DAT"), ConferenceBytes("General") + ConferenceBytes("Programming"));
  EXPECT_EQ(File("SFUSERS.DAT"),
            UserBytes("Amy Cook") + UserBytes("Terry Edwards") + UserBytes("Carol Turner"));
  EXPECT_EQ(File("SFMSG01.LMR"), PointerBytes({829, 1716, 1355}));
  EXPECT_EQ(File("SFMSG02.LMR"), PointerBytes({0, 2188, 2319}));
  EXPECT_EQ(File("SFWHOSON.DAT"), std::string(8, '\0'));
}

TEST_F(BoardWriterTest, TheSeedDecidesEveryByte) {
  BoardShape shape{.users = 200, .conferences = 40, .seed = 99};
  std::string other = temp_.path() + "/other";
  CreateBoard(dir_, shape);
  CreateBoard(other, shape);
  for (const std::string& name : FileNames(dir_)) {
    EXPECT_EQ(File(name), ReadNativeFile(other + "/" + name)) << name;
  }

  // Overwrites the second board. Conference names are not compared, as they come from the
  // conference number alone.
  shape.seed = 100;
  CreateBoard(other, shape);
  EXPECT_NE(File("SFMSG01.LMR"), ReadNativeFile(other + "/SFMSG01.LMR"));
  EXPECT_NE(File("SFUSERS.DAT"), ReadNativeFile(other + "/SFUSERS.DAT"));
}

TEST_F(BoardWriterTest, PointersFollowTheShareAndTheLimit) {
  // The middle case allows 1350 to 1650 positive pointers of 5000. The default seed gives the same
  // share each time, so the bounds cannot fail by chance.
  static const struct {
    int percent;
    std::int32_t max;
    double low, high;  // bounds on the share of positive pointers
  } cases[] = {{0, 5000, 0.0, 0.0}, {30, 5000, 0.27, 0.33}, {100, 9999999, 1.0, 1.0}};
  for (const auto& c : cases) {
    CreateBoard(
        dir_,
        {.users = 1000, .conferences = 5, .positive_percent = c.percent, .max_pointer = c.max});
    std::vector<std::int32_t> all;
    for (int conference = 1; conference <= 5; ++conference) {
      std::vector<std::int32_t> p = Pointers(File("SFMSG0" + std::to_string(conference) + ".LMR"));
      ASSERT_EQ(p.size(), 1000u);
      all.insert(all.end(), p.begin(), p.end());
    }
    double share =
        static_cast<double>(std::count_if(all.begin(), all.end(), [](auto p) { return p > 0; })) /
        static_cast<double>(all.size());
    EXPECT_GE(share, c.low) << c.percent;
    EXPECT_LE(share, c.high) << c.percent;
    EXPECT_GE(*std::min_element(all.begin(), all.end()), 0) << c.percent;
    EXPECT_LE(*std::max_element(all.begin(), all.end()), c.max) << c.percent;
    // Using the default 5000 in place of this limit would pass the checks above; a pointer over
    // 1000000 shows that the limit was used.
    if (c.max > 5000) {
      EXPECT_GT(*std::max_element(all.begin(), all.end()), 1000000);
    }
  }
}

TEST_F(BoardWriterTest, ReadingMovesThePointerOnFromZeroOrAbove) {
  std::filesystem::create_directories(dir_);
  // Users 1 to 3 cover the three starts: 40 moves on by 2, -5 counts as 0 and so gives 7, and 0
  // stays after a count of 0.
  WriteNativeFile(dir_ + "/SFMSG03.LMR", PointerBytes({40, -5, 0}));

  EXPECT_EQ(ReadMessages(dir_, 1, 3, 2), 42);
  EXPECT_EQ(ReadMessages(dir_, 2, 3, 7), 7);
  EXPECT_EQ(ReadMessages(dir_, 3, 3, 0), 0);
  EXPECT_EQ(File("SFMSG03.LMR"), PointerBytes({42, 7, 0}));
  EXPECT_EQ(PointerOf(dir_, 1, 3), 42);
}

TEST_F(BoardWriterTest, ReadingGrowsAShortFileWithZeroRecords) {
  std::filesystem::create_directories(dir_);
  WriteNativeFile(dir_ + "/SFMSG01.LMR", PointerBytes({9}));
  // The second record is cut after two bytes. They still count, filled up with zeros to 5, so
  // reading one message gives 6.
  WriteNativeFile(dir_ + "/SFMSG02.LMR", PointerBytes({9}) + std::string("\x05\x00", 2));

  ReadMessages(dir_, 3, 1, 4);
  ReadMessages(dir_, 2, 2, 1);
  ReadMessages(dir_, 2, 100, 6);

  EXPECT_EQ(File("SFMSG01.LMR"), PointerBytes({9, 0, 4}));
  EXPECT_EQ(File("SFMSG02.LMR"), PointerBytes({9, 6}));
  EXPECT_EQ(File("SFMSG100.LMR"), PointerBytes({0, 6}));
  // A record past the end and a missing file both read as 0, and the last check shows that looking
  // does not create the file.
  EXPECT_EQ(PointerOf(dir_, 5, 1), 0);
  EXPECT_EQ(PointerOf(dir_, 1, 7), 0);
  EXPECT_FALSE(NativeFileExists(dir_ + "/SFMSG07.LMR"));
}

TEST_F(BoardWriterTest, ReadingPastTheLargestPointerIsRefused) {
  std::filesystem::create_directories(dir_);
  WriteNativeFile(dir_ + "/SFMSG01.LMR", PointerBytes({2147483600}));
  // One more than fits: 2147483600 + 48 is 2147483648. The refusal must leave the file unchanged,
  // and 47 still reaches the limit exactly.
  EXPECT_THROW(ReadMessages(dir_, 1, 1, 48), BoardError);
  EXPECT_EQ(File("SFMSG01.LMR"), PointerBytes({2147483600}));
  EXPECT_EQ(ReadMessages(dir_, 1, 1, 47), 2147483647);
}

TEST_F(BoardWriterTest, LogOnWritesRecordOneAndKeepsTheOtherNodes) {
  std::filesystem::create_directories(dir_);
  LogOn(dir_, 12);
  EXPECT_EQ(File("SFWHOSON.DAT"), std::string("\x0b\x00\x00\x00\x00\x00\x00\x00", 8));

  WriteNativeFile(dir_ + "/SFWHOSON.DAT", std::string(16, '\x11'));
  LogOn(dir_, 300);
  // 300 - 1 is 299, or 0x012B, written as 2B 01; the second record's eight bytes are untouched.
  EXPECT_EQ(File("SFWHOSON.DAT"),
            std::string("\x2b\x01\x00\x00\x00\x00\x00\x00", 8) + std::string(8, '\x11'));
}

TEST_F(BoardWriterTest, FailuresNameTheFile) {
  try {
    LogOn(dir_, 1);  // the directory was never made
    FAIL() << "no failure";
  } catch (const BoardError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write " +
                                         (std::filesystem::path(dir_) / "SFWHOSON.DAT").string() +
                                         ": No such file or directory");
  }
  // A plain file now has the directory's name, so nothing can be made below it.
  WriteNativeFile(dir_, "a file, not a directory");
  try {
    CreateBoard(dir_ + "/x", {.users = 1, .conferences = 1});
    FAIL() << "no failure";
  } catch (const BoardError& e) {
    // Only the start is compared, since the system's own wording follows it.
    EXPECT_EQ(std::string(e.what()).rfind("cannot create directory " + dir_ + "/x: ", 0), 0u)
        << e.what();
  }
}

}  // namespace
}  // namespace zota::board
