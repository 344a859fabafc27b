// The paging of both screen reports, through the whole statistics run: where the pauses come,
// where the rows after a pause go, and where the closing line lands.
#include "stats/report_pager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/stats_fixture.h"

namespace zota {
namespace {

using Rows = std::vector<std::string>;

enum class Report { kConferences, kUsers };

// Rows 4 to 21: the listed rows first..last of the report, then `after`, then empty rows.
Rows Window(Report report, int first, int last, Rows after) {
  Rows rows;
  for (int i = first; i <= last; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back(report == Report::kConferences ? ConferenceRow(i, "Conference " + n, n, "1")
                                                  : UserRow("User " + n, n));
  }
  rows.insert(rows.end(), after.begin(), after.end());
  rows.resize(18, "");
  return rows;
}

// Rows first..last of the screen as it stood when key `key` was asked for.
struct Shown {
  std::size_t key;
  int first;
  int last;
  Rows rows;
};

struct PagingCase {
  const char* what;
  Report report;
  int listed;
  const char* keys;
  std::vector<Shown> shown;
  // Where the cursor stood when the first pause asked for its key.
  std::optional<std::pair<int, int>> cursor_at_first_pause = std::nullopt;
  // How many keys the run asked for, when the case says.
  std::optional<std::size_t> keys_asked = std::nullopt;
};

using ReportPagerTest = StatsFixture;

TEST_F(ReportPagerTest, BothReportsPauseAfterFourteenRowsThenAfterEveryThirteen) {
  const auto conferences = [](int first, int last, Rows after) {
    return Window(Report::kConferences, first, last, std::move(after));
  };
  const auto users = [](int last, Rows after) {
    return Window(Report::kUsers, 1, last, std::move(after));
  };
  const PagingCase cases[] = {
      // The closing line goes over the prompt, after the empty line.
      {"conferences: a pause after the 14th row",
       Report::kConferences,
       14,
       "\r",
       {{0, 4, 21, conferences(1, 14, {"", kPrompt})},
        {1, 2, 3, {kPeriod, kConferenceHeading}},
        {1, 4, 21, conferences(1, 14, {"", kContinue})}},
       std::pair{19, 25}},
      {"conferences: the 15th row goes on the pause's empty line",
       Report::kConferences,
       15,
       "\r",
       {{1, 4, 21, conferences(1, 15, {kPrompt, kContinue})}}},
      {"conferences: a pause again after 13 more rows",
       Report::kConferences,
       27,
       "\r\r",
       {{1, 4, 21, conferences(12, 27, {"", kPrompt})},
        {1, 2, 3, {kPeriod, kConferenceHeading}},
        {2, 4, 21, conferences(13, 27, {"", kContinue, ""})},
        // The user report came after.
        {3, 4, 4, {PadTo(PadTo("", 19) + "Alice", 53) + "378"}}}},
      // "-= END =-" on the pause's empty line, directly under the 14th row.
      {"users: a pause after the 14th row, the prompt wiped",
       Report::kUsers,
       14,
       " \r ",
       {{1, 4, 21, users(14, {"", kPrompt})},
        {2, 2, 3, {kPeriod, UserHeading()}},
        {2, 4, 21, users(14, {End()})}}},
      {"users: the 15th row goes on the pause's empty line",
       Report::kUsers,
       15,
       " \r ",
       {{2, 4, 21, users(15, {"", End()})}}},
      // The second pause: the 27th row, the empty line and the prompt at the bottom; then
      // "-= END =-" on the last row scrolls the window once more.
      {"users: a pause again after 13 more rows",
       Report::kUsers,
       28,
       " \r\r ",
       {{2, 19, 21, {UserRow("User 27", "27"), "", kPrompt}},
        {3, 17, 21, {UserRow("User 27", "27"), UserRow("User 28", "28"), "", End(), ""}}},
       std::nullopt,
       4u},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case on a store of its own tallies.
    for (const std::string& name : OwnFileNames()) {
      if (name.starts_with("ZOTA") && name.ends_with(".DAT")) {
        std::filesystem::remove(caller_dir_ + "/" + name);
      }
    }
    keys_ = SnapshotKeyboard(screen_);
    screen_ = Screen();
    if (c.report == Report::kConferences) {
      ListConferences(c.listed);
    } else {
      ListUsers(c.listed);
    }
    keys_.Type(c.keys);
    EXPECT_EQ(RunStats("/C1"), 0);
    if (c.keys_asked) {
      ASSERT_EQ(keys_.screens().size(), *c.keys_asked);
    }
    for (const Shown& shown : c.shown) {
      EXPECT_EQ(ScreenRows(At(shown.key), shown.first, shown.last), shown.rows)
          << "key " << shown.key << ", rows " << shown.first << " to " << shown.last;
    }
    if (c.cursor_at_first_pause) {
      EXPECT_EQ(At(0).row(), c.cursor_at_first_pause->first);
      EXPECT_EQ(At(0).column(), c.cursor_at_first_pause->second);
    }
  }
}

}  // namespace
}  // namespace zota
