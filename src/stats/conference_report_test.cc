/*
 * Runs the whole statistics operation on small tally files and compares the conference report with
 * the screens kept at key requests. The cases cover which conferences are listed, the exact
 * columns and colours, a total too wide for its column, and a report without rows.
 */
#include "stats/conference_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/stats_fixture.h"

namespace zota {
namespace {

using Rows = std::vector<std::string>;

using ConferenceReportTest = StatsFixture;

TEST_F(ConferenceReportTest, ShowsPeriodHeadingAndTheConferencesWithMessagesRead) {
  board_.SetConferences({"General", "  Spaced Out  ", "Unread", "Negative", "Never"});
  board_.SetUsers({"Alice", "Bob"});
  // Each entry is conference, start, current. Conference 1 gets 25 + 1 = 26 from two users and
  // conference 2 gets 5; conference 3 sums to 0 and 4 to -5 + 2 = -3, so neither is listed.
  WriteTally("ZOTA1.DAT", {{1, 0, 25}, {2, 5, 10}, {3, 5, 5}, {4, 10, 5}});
  WriteTally("ZOTA2.DAT", {{1, 7, 8}, {4, 0, 2}});
  keys_.Type("  ");

  EXPECT_EQ(RunStats("/C1"), 0);

  const Screen& report = At(0);
  EXPECT_EQ(report.RowText(4),
            "  # 1      General                                    26          2 " +
                std::string(12, ' '));
  EXPECT_EQ(ScreenRows(report, 2, 8),
            (Rows{kPeriod, kConferenceHeading, ConferenceRow(1, "General", "26", "2"),
                  ConferenceRow(2, "Spaced Out", "5", "1"), "", kContinue, ""}));
  EXPECT_EQ(report.At(1, 1).foreground, 14);
  EXPECT_EQ(report.At(1, 1).background, 1);
  // The text starts in column 17 and ends before 79, so this also checks that the blank columns
  // carry the colour.
  for (int column : {1, 17, 79}) EXPECT_EQ(report.At(2, column).foreground, 5) << column;
  for (int column : {1, 2, 79}) EXPECT_EQ(report.At(3, column).foreground, 10) << column;
  EXPECT_EQ(report.At(4, 3).foreground, 15);
  EXPECT_EQ(report.window_top(), 4);
  EXPECT_EQ(report.window_bottom(), 21);
}

TEST_F(ConferenceReportTest, TotalsInExponentFormPushTheUsersToTheNextRow) {
  board_.SetConferences({"Busy"});
  board_.SetUsers({"Alice"});
  WriteTally("ZOTA1.DAT", {{1, 0, 12345678}});
  EXPECT_EQ(RunStats("/C1"), 0);
  // The total's digits fill columns 55 to 66, already past the tab stop at 66, so the users go to
  // that column one row down.
  EXPECT_EQ(ScreenRows(At(0), 4, 7), (Rows{PadTo("  # 1      Busy", 54) + " 1.234568E+07",
                                           PadTo("", 67) + "1", "", kContinue}));
}

TEST_F(ConferenceReportTest, NoConferenceListed) {
  ListConferences(0);
  EXPECT_EQ(RunStats("/C1"), 0);
  // Comparing down to row 21 covers the whole text window, so a stray row would show.
  EXPECT_EQ(ScreenRows(At(0), 2, 21), (Rows{kPeriod, kConferenceHeading,
                                            "",      kContinue,
                                            "",      "",
                                            "",      "",
                                            "",      "",
                                            "",      "",
                                            "",      "",
                                            "",      "",
                                            "",      "",
                                            "",      ""}));
}

}  // namespace
}  // namespace zota
