// One user's tally merged from the old one: what the range steps of the merge carry over.
#include "calls/tally_merge.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

// KeepThrough over a range carries over what Keep conference by conference does: the old
// lines of the range, each conference's first, in order; lines of lower conferences, repeated
// ones and lines out of order go.
TEST(TallyMergeTest, KeepThroughCarriesTheRangesOldLinesAsKeepDoesOneByOne) {
  const struct {
    const char* what;
    std::string old_tally;
    int first, last;
    std::string kept;
  } cases[] = {
      {"the range's lines", "2: 5 ; 6 \r\n7: 1 ; 9 \r\n9: 3 ; 3 \r\n", 3, 8, "7: 1 ; 9 \r\n"},
      {"both ends", "3:1;2\r\n8:4;5\r\n", 3, 8, "3:1;2\r\n8:4;5\r\n"},
      {"repeated and out of order", "5:1;1\r\n5:2;2\r\n4:3;3\r\n6:4;4\r\n", 1, 9,
       "5:1;1\r\n6:4;4\r\n"},
      {"no semicolon, kept as it stands", "4: 10 \r\n", 1, 9, "4: 10 \r\n"},
      {"a line of no number is conference 0", "x:2;2\r\n5:3;3\r\n", 1, 9, "5:3;3\r\n"},
      {"an empty range", "4:1;1\r\n", 5, 4, ""},
      {"nothing read past the last one's line", "5:1;1\r\n1E999:2;2\r\n", 1, 5, "5:1;1\r\n"},
      {"beyond any int", "4:1;1\r\n99999999999:2;2\r\n", 1, 2147483647, "4:1;1\r\n"},
  };
  for (const auto& c : cases) {
    std::string through;
    TallyMerge merge(c.old_tally, through);
    merge.KeepThrough(c.first, c.last);
    EXPECT_EQ(merge.new_tally(), c.kept) << c.what;
  }
}

// After the range the merge goes on: a line past it waits for the conference it names.
TEST(TallyMergeTest, ALinePastTheRangeWaitsForItsConference) {
  std::string tally;
  TallyMerge merge("1:1;1\r\n3:2;2\r\n12: 7 ; 8 \r\n", tally);
  merge.Add(1, 5);
  merge.KeepThrough(2, 10);
  merge.Add(12, 20);
  EXPECT_EQ(tally, "1:1; 5 \r\n3:2;2\r\n12: 7 ; 20 \r\n");
}

}  // namespace
}  // namespace zota
