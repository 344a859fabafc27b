#include "stats/conference_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/stats_fixture.h"

namespace zota {
namespace {

using Rows = std::vector<std::string>;

constexpr char kPeriod[] = "                Message Statistics from 07 Dec 95 to 21 Dec 95.";
constexpr char kHeading[] =
    " Msg Area       Conference Name                     Msg Read   # Users";
constexpr char kContinue[] = "              -= Press the Space Bar or any key to Continue =-";
constexpr char kPrompt[] = "Press Enter to Continue.";

// A conference row as the screen shows it, trailing blanks removed; `read` and `users` are the
// printed numbers without their blanks.
std::string ConferenceRow(int c, const std::string& name, const std::string& read,
                          const std::string& users) {
  std::string row = PadTo("  # " + std::to_string(c), 12) + name;
  return PadTo(PadTo(row, 55) + read, 67) + users;
}

class ConferenceReportTest : public StatsFixture {
 protected:
  // Conferences 1 to n, named "Conference c"; user 1 read c messages in each.
  void ListConferences(int n) {
    std::vector<std::string> names;
    std::vector<Line> lines;
    for (int c = 1; c <= n; ++c) {
      names.push_back("Conference " + std::to_string(c));
      lines.push_back({c, 100, 100 + c});
    }
    board_.SetConferences(names);
    board_.SetUsers({"Alice"});
    WriteTally("ZOTA1.DAT", lines);
  }
  static std::string Listed(int c) {
    return ConferenceRow(c, "Conference " + std::to_string(c), std::to_string(c), "1");
  }
  // Rows 4 to 21: listed conferences first..last, then the given rows, then empty ones.
  static Rows Window(int first, int last, Rows after) {
    Rows rows;
    for (int c = first; c <= last; ++c) rows.push_back(Listed(c));
    rows.insert(rows.end(), after.begin(), after.end());
    rows.resize(18, "");
    return rows;
  }
};

TEST_F(ConferenceReportTest, ShowsPeriodHeadingAndTheConferencesWithMessagesRead) {
  board_.SetConferences({"General", "  Spaced Out  ", "Unread", "Negative", "Never"});
  board_.SetUsers({"Alice", "Bob"});
  WriteTally("ZOTA1.DAT", {{1, 0, 25}, {2, 5, 10}, {3, 5, 5}, {4, 10, 5}});
  WriteTally("ZOTA2.DAT", {{1, 7, 8}, {4, 0, 2}});
  keys_.Type("  ");

  EXPECT_EQ(RunStats("/C1"), 0);

  const Screen& report = At(0);
  EXPECT_EQ(report.RowText(4),
            "  # 1      General                                    26          2 " +
                std::string(12, ' '));
  EXPECT_EQ(ScreenRows(report, 2, 8),
            (Rows{kPeriod, kHeading, ConferenceRow(1, "General", "26", "2"),
                  ConferenceRow(2, "Spaced Out", "5", "1"), "", kContinue, ""}));
  EXPECT_EQ(report.At(1, 1).foreground, 14);
  EXPECT_EQ(report.At(1, 1).background, 1);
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
  EXPECT_EQ(ScreenRows(At(0), 4, 7), (Rows{PadTo("  # 1      Busy", 54) + " 1.234568E+07",
                                           PadTo("", 67) + "1", "", kContinue}));
}

TEST_F(ConferenceReportTest, NoConferenceListed) {
  ListConferences(0);
  EXPECT_EQ(RunStats("/C1"), 0);
  EXPECT_EQ(ScreenRows(At(0), 2, 21),
            (Rows{kPeriod, kHeading, "", kContinue, "", "", "", "", "", "",
                  "",      "",       "", "",        "", "", "", "", "", ""}));
}

TEST_F(ConferenceReportTest, PausesAfterTheFourteenthRow) {
  ListConferences(14);
  keys_.Type("\r");
  EXPECT_EQ(RunStats("/C1"), 0);
  EXPECT_EQ(ScreenRows(At(0), 4, 21), Window(1, 14, {"", kPrompt}));
  EXPECT_EQ(At(0).row(), 19);
  EXPECT_EQ(At(0).column(), 25);
  // The closing line goes over the prompt, after the empty line.
  EXPECT_EQ(ScreenRows(At(1), 2, 3), (Rows{kPeriod, kHeading}));
  EXPECT_EQ(ScreenRows(At(1), 4, 21), Window(1, 14, {"", kContinue}));
}

TEST_F(ConferenceReportTest, TheFifteenthRowGoesOnThePausesEmptyLine) {
  ListConferences(15);
  keys_.Type("\r");
  EXPECT_EQ(RunStats("/C1"), 0);
  EXPECT_EQ(ScreenRows(At(1), 4, 21), Window(1, 15, {kPrompt, kContinue}));
}

TEST_F(ConferenceReportTest, PausesAgainAfterThirteenMoreRows) {
  ListConferences(27);
  keys_.Type("\r\r");
  EXPECT_EQ(RunStats("/C1"), 0);
  EXPECT_EQ(ScreenRows(At(1), 4, 21), Window(12, 27, {"", kPrompt}));
  EXPECT_EQ(ScreenRows(At(1), 2, 3), (Rows{kPeriod, kHeading}));
  EXPECT_EQ(ScreenRows(At(2), 4, 21), Window(13, 27, {"", kContinue, ""}));
  // The user report came after.
  EXPECT_EQ(ScreenRows(At(3), 4, 4), (Rows{PadTo(PadTo("", 19) + "Alice", 53) + "378"}));
}

}  // namespace
}  // namespace zota
