#include "maint/new_tally_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zota {
namespace {

TEST(FormNewTallyLinesTest, EachUsersPositivePointersInConferenceOrder) {
  // Conferences 2 and 10, users 1..4 of the read; the run takes users 2..4.
  auto read = std::make_shared<PointerRead>();
  read->users = 4;
  read->values = {9, 5, 0, -1, 9, 7, 0, 2147483647};
  UserRun run;
  run.users = 3;
  run.offset = 1;
  run.read = read;
  FormNewTallyLines({2, 10}, run);
  EXPECT_EQ(run.LinesOf(0), "2: 5 ; 5 \r\n10: 7 ; 7 \r\n");
  EXPECT_EQ(run.LinesOf(1), "");
  EXPECT_EQ(run.LinesOf(2), "10: 2147483647 ; 2147483647 \r\n");
}

}  // namespace
}  // namespace zota
