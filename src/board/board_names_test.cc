/*
 * Checks the conference names on both sides of the change from list to numbers, and the user names
 * of full boards for length, repeats and dependence on the seed.
 */
#include "board/board_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/board_records.h"

namespace zota::board {
namespace {

TEST(BoardNamesTest, ConferencesAreNamedThenNumbered) {
  EXPECT_EQ(ConferenceName(1), "General");
  EXPECT_EQ(ConferenceName(2), "Programming");
  EXPECT_EQ(ConferenceName(3), "Games");
  EXPECT_EQ(ConferenceName(30), "Off Topic");
  EXPECT_EQ(ConferenceName(31), "Conference 31");
  EXPECT_EQ(ConferenceName(9999), "Conference 9999");
}

TEST(BoardNamesTest, EveryUserOfAFullBoardHasADifferentNameThatFits) {
  // Each seed gives another step and offset, so the walk over the pairs is tried from several
  // starts, through all its rounds up to kMaxUsers.
  for (std::uint64_t seed : {0u, 1u, 42u}) {
    UserNames names(seed);
    std::set<std::string> seen;
    for (int user = 1; user <= kMaxUsers; ++user) {
      std::string name = names.Name(user);
      ASSERT_LE(name.size(), static_cast<std::size_t>(kUserNameLength)) << name;
      ASSERT_TRUE(seen.insert(name).second) << "seed " << seed << " user " << user << " " << name;
    }
  }
}

TEST(BoardNamesTest, TheSeedChoosesTheNames) {
  EXPECT_EQ(UserNames(7).Name(1), UserNames(7).Name(1));
  EXPECT_NE(UserNames(7).Name(1), UserNames(8).Name(1));
}

}  // namespace
}  // namespace zota::board
