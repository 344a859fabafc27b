#include "watch/directory_watch.h"

#include <gtest/gtest.h>

namespace zota {
namespace {

TEST(DirectoryWatchTest, KnowsTheBoardsFileNamesInAnyCase) {
  struct Case {
    const char* name;
    int conference;
  } cases[] = {
      {"SFMSG01.LMR", 1},
      {"sfmsg03.lmr", 3},
      {"SfMsG12.Lmr", 12},
      {"SFMSG100.LMR", 100},
      {"SFMSG3.LMR", 0},
      {"SFMSG003.LMR", 0},
      {"SFMSG00.LMR", 0},
      {"SFMSG.LMR", 0},
      {"SFMSG0A.LMR", 0},
      {"SFMSG01.LMR~", 0},
      {"XSFMSG01.LMR", 0},
      {"SFMSG01.DAT", 0},
      {"SFMSG2147483647.LMR", 2147483647},
      {"SFMSG2147483648.LMR", 0},
      {"SFMSG99999999999.LMR", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ConferenceOfLastReadName(c.name), c.conference) << c.name;
  EXPECT_TRUE(IsConferenceFileName("SFMCONF.DAT"));
  EXPECT_TRUE(IsConferenceFileName("sfmconf.dat"));
  EXPECT_FALSE(IsConferenceFileName("SFMCONF.BAK"));
}

}  // namespace
}  // namespace zota
