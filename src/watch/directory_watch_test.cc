/*
 * Checks the recognition of file names against a table, then takes one DirectoryWatch through real
 * file changes in a temporary directory. The second test is one sequence: its steps rely on the
 * watches and files that earlier steps left. EventsUntil gathers into a fresh result on each call,
 * so an expectation covers only what was read since the call before.
 */
#include "watch/directory_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "testing/temp_dir.h"
#include "watch/directory_watch_testing.h"

namespace zota {
namespace {

// The zeros come about in different ways: SFMSG003.LMR parses to 3 but is not the name made for 3,
// 2147483648 is over INT_MAX, and 99999999999 has eleven digits.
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

// What the board does to its files, and what the watch makes of it.
TEST(DirectoryWatchTest, SeesWritesRenamesAndADirectoryGoingAndComingBack) {
  TempDir temp;
  std::string lmr = temp.MakeDirectory("Board/Msgs");
  std::string conf = temp.MakeDirectory("Board/Conf");
  DirectoryWatch watch;
  // Named as ZOTA.CFG may name them: any case, either separator.
  watch.Watch(temp.path() + "\\BOARD\\MSGS", temp.path() + "/board/conf");
  ASSERT_TRUE(watch.complete());
  EXPECT_FALSE(watch.Read().any());

  WriteNativeFile(lmr + "/SFMSG03.LMR", "abcd");
  // The .tmp name matches nothing, so conference 7 can come only from the rename.
  WriteNativeFile(lmr + "/sfmsg07.lmr.tmp", "abcd");
  std::filesystem::rename(lmr + "/sfmsg07.lmr.tmp", lmr + "/sfmsg07.lmr");
  WriteNativeFile(lmr + "/ZOTA1.DAT", "1: 1 ; 1 \r\n");
  // The right name in the wrong directory: Read must compare the descriptor too, or
  // conference_file would be set.
  WriteNativeFile(lmr + "/SFMCONF.DAT", "not watched here");
  DirectoryEvents events = EventsUntil(
      watch, [](const DirectoryEvents& e) { return e.last_read_conferences.size() == 2; });
  EXPECT_EQ(events.last_read_conferences, (std::set<int>{3, 7}));
  EXPECT_FALSE(events.conference_file);
  EXPECT_FALSE(events.gone);
  EXPECT_FALSE(events.lost);

  WriteNativeFile(conf + "/SFMCONF.DAT", std::string(128, ' '));
  events = EventsUntil(watch, [](const DirectoryEvents& e) { return e.conference_file; });
  EXPECT_TRUE(events.conference_file);
  EXPECT_TRUE(events.last_read_conferences.empty());

  std::filesystem::rename(lmr, lmr + ".away");
  events = EventsUntil(watch, [](const DirectoryEvents& e) { return e.gone; });
  EXPECT_TRUE(events.gone);
  EXPECT_FALSE(watch.complete());
  // The conference directory is still watched; one missing directory is enough for false.
  EXPECT_FALSE(watch.Rewatch());
  std::filesystem::rename(lmr + ".away", lmr);
  EXPECT_TRUE(watch.Rewatch());
  WriteNativeFile(lmr + "/SFMSG02.LMR", "efgh");
  events = EventsUntil(watch, [](const DirectoryEvents& e) { return e.any(); });
  // SFMSG03.LMR and sfmsg07.lmr came back with the directory, yet the new watch tells only of
  // later changes, so 2 stands alone.
  EXPECT_EQ(events.last_read_conferences, std::set<int>{2});
}

}  // namespace
}  // namespace zota
