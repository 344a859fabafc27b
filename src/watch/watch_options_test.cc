/*
 * Checks the command-line parser on a table of argument lists, each with the options or the exact
 * error message it has to give. Each row is parsed into a new WatchOptions, so no row depends on
 * another. The flags for help and version have no column in the table and are checked after it.
 */
#include "watch/watch_options.h"

#include <gtest/gtest.h>

namespace zota {
namespace {

TEST(WatchOptionsTest, ReadsEachOptionInBothFormsAndNamesWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    bool once;
    double settle;
    std::string directory;
    std::string error;
  } cases[] = {
      {{}, false, 5, "", ""},
      {{"--once"}, true, 5, "", ""},
      {{"--settle", "0.25"}, false, 0.25, "", ""},
      {{"--settle=2"}, false, 2, "", ""},
      {{"--dir", "/srv/zota", "--once"}, true, 5, "/srv/zota", ""},
      {{"--dir=/srv/zota"}, false, 5, "/srv/zota", ""},
      {{"--settle", "0"}, false, 0, "", "--settle takes seconds above 0 (at most 86400), not '0'"},
      {{"--settle", "-1"},
       false,
       0,
       "",
       "--settle takes seconds above 0 (at most 86400), not '-1'"},
      {{"--settle", "1e3"},
       false,
       0,
       "",
       "--settle takes seconds above 0 (at most 86400), not '1e3'"},
      {{"--settle", "5s"},
       false,
       0,
       "",
       "--settle takes seconds above 0 (at most 86400), not '5s'"},
      {{"--settle", "86401"},
       false,
       0,
       "",
       "--settle takes seconds above 0 (at most 86400), not '86401'"},
      {{"--settle"}, false, 0, "", "--settle needs a value"},
      {{"--dir="}, false, 0, "", "--dir needs a directory"},
      {{"--once=yes"}, false, 0, "", "--once takes no value"},
      {{"-o"}, false, 0, "", "unknown option '-o'"},
      {{"/O"}, false, 0, "", "unknown option '/O'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    // Names the failing row by its arguments, since all rows share the same expectations.
    SCOPED_TRACE(shown);
    WatchOptions options = ParseWatchOptions(c.args);
    EXPECT_EQ(options.error, c.error);
    // After an error only the message counts: the other columns of such a row are fillers and need
    // not match what the parser left behind.
    if (!c.error.empty()) continue;
    EXPECT_EQ(options.once, c.once);
    // Exact comparison holds because 0.25, 2 and 5 have exact binary forms; a row with 0.1 would
    // rest on both sides rounding alike.
    EXPECT_EQ(options.settle_seconds, c.settle);
    EXPECT_EQ(options.directory, c.directory);
  }
  EXPECT_TRUE(ParseWatchOptions({"--help"}).help);
  EXPECT_TRUE(ParseWatchOptions({"-h"}).help);
  EXPECT_TRUE(ParseWatchOptions({"--version"}).version);
}

}  // namespace
}  // namespace zota
