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

// Runs come back in the order given, each formed from its own pointers, however many workers
// there are and however often the rooms are used again.
TEST(NewTallyLinePoolTest, RunsComeBackInOrderGivenWithTheirLines) {
  const std::vector<std::int32_t> conferences = {1, 3, 4};
  for (int threads : {0, 1, 3}) {
    NewTallyLinePool pool(threads, 2, conferences);
    std::int64_t next = 1;
    std::int64_t taken = 1;
    constexpr std::int64_t kUsers = 200;
    while (taken <= kUsers) {
      while (next <= kUsers && !pool.Full()) {
        UserRun& run = pool.Next();
        run.first_user = next;
        run.users = std::min<std::int64_t>(7, kUsers - next + 1);
        auto read = std::make_shared<PointerRead>();
        read->users = run.users;
        read->values.assign(conferences.size() * static_cast<std::size_t>(run.users), 0);
        // User u reads u in conference 3 only.
        for (std::int64_t u = 0; u < run.users; ++u) {
          read->values[static_cast<std::size_t>(run.users + u)] =
              static_cast<std::int32_t>(next + u);
        }
        run.read = read;
        run.offset = 0;
        next += run.users;
        pool.Submit();
      }
      const UserRun& run = pool.Oldest();
      ASSERT_EQ(run.first_user, taken) << threads << " threads";
      for (std::int64_t u = 0; u < run.users; ++u) {
        const std::string user = std::to_string(run.first_user + u);
        EXPECT_EQ(run.LinesOf(u), "3: " + user + " ; " + user + " \r\n") << threads << " threads";
      }
      taken += run.users;
      pool.Release();
    }
    EXPECT_TRUE(pool.Empty());
  }
}

}  // namespace
}  // namespace zota
