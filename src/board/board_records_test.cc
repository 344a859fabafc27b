/*
 * Checks the records byte by byte against literal offsets and lengths, so that a changed layout
 * constant shows up here.
 */
#include "board/board_records.h"

#include <gtest/gtest.h>

#include <string>

namespace zota::board {
namespace {

TEST(BoardRecordsTest, NamesLongerThanTheirFieldAreCut) {
  // Fifty characters are more than either name field holds: 40 for a conference, 30 for a user.
  std::string long_name(50, 'x');
  std::string conference = ConferenceRecord(long_name);
  EXPECT_EQ(conference[3], 40);
  EXPECT_EQ(conference.substr(4, 40), std::string(40, 'x'));
  // 4 + 40 + 84 makes the full 128 bytes, so the record's length is checked too.
  EXPECT_EQ(conference.substr(44), std::string(84, '\0'));

  std::string user = UserRecord(long_name);
  EXPECT_EQ(user[0], 30);
  EXPECT_EQ(user.substr(1, 30), std::string(30, 'x'));
  EXPECT_EQ(user.substr(31), std::string(284, '\0'));
}

// User 300 has index 299, hex 012b, stored as 2b 01.
TEST(BoardRecordsTest, WhoIsOnHoldsTheUserIndexLittleEndian) {
  static const struct {
    int user;
    const char* bytes;  // eight bytes
  } cases[] = {{1, "\x00\x00\x00\x00\x00\x00\x00\x00"},
               {12, "\x0b\x00\x00\x00\x00\x00\x00\x00"},
               {300, "\x2b\x01\x00\x00\x00\x00\x00\x00"},
               {32767, "\xfe\x7f\x00\x00\x00\x00\x00\x00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WhoIsOnRecord(c.user), std::string(c.bytes, 8)) << c.user;
  }
}

}  // namespace
}  // namespace zota::board
