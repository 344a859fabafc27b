/*
 * Runs the statistics with /C3 and compares the complete report file with text put together by the
 * helpers below. The helpers mirror the report's order: Opening, conference rows, Middle, user
 * rows, Closing. A successful run returns 0 and a failing one 255, with the failure text expected
 * on screen row 5. The last test calls WriteTextReport directly, with tables filled by hand.
 */
#include "stats/text_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/title_line.h"
#include "platform/failure.h"
#include "testing/stats_fixture.h"

namespace zota {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Title() { return std::string(20, ' ') + std::string(kTitleLine); }

// The default end date is the day of the fixture's clock; a test that moves the clock passes its
// own.
std::string Opening(const std::string& end_date = "21 Dec 95") {
  return Lines({Title(), "",
                PadTo("", 17) + "Message Statistics from 07 Dec 95 to " + end_date + ".",
                " Msg Area       Conference Name                     Msg Read   # Users", ""});
}

std::string Middle() {
  return Lines({"", PadTo(PadTo("", 19) + "Users Name", 48) + "Total Msg Read", ""});
}

std::string Closing() { return Lines({"", PadTo("", 35) + "-= END =-", "", Title(), ""}); }

// PadTo fills with blanks so that the next text starts at the given column, counted from 1: the
// name at 12, messages read at 54, users at 66. The numbers are passed with the blanks they are
// printed with, so the digits of " 25 " start at column 55.
std::string ConferenceRow(int c, const std::string& name, const std::string& read,
                          const std::string& users) {
  return PadTo(PadTo(PadTo("  # " + std::to_string(c) + " ", 12) + name, 54) + read, 66) + users;
}

// The total starts at column 53, while its heading in Middle starts at 48. It is passed with
// thousands separators and no blanks around it.
std::string UserRow(const std::string& name, const std::string& total) {
  return PadTo(PadTo("", 19) + name, 53) + total;
}

class TextReportTest : public StatsFixture {
 protected:
  // Conference 1 gets 20 + 4 + 0 + 1 = 25 messages from 3 users, as Carol's file adds nothing and
  // is not counted. Conference 2 gets 1234 from one user and conference 3 none, so Quiet has no
  // row. Alice totals 20 + 1234 = 1254, Bob 4 and Carol 0.
  void SmallBoard() {
    board_.SetConferences({"General", "  Chat  ", "Quiet"});
    board_.SetUsers({"Alice", "Bob", "Carol"});
    WriteTally("ZOTA1.DAT", {{1, 100, 120}, {2, 0, 1234}});
    WriteTally("ZOTA2.DAT", {{1, 0, 4}, {3, 9, 9}});
    WriteTally("ZOTA3.DAT", {{1, 5, 5}});
    WriteTally("ZOTA.DAT", {{1, 0, 1}});  // counted, but names no user
  }
};

TEST_F(TextReportTest, WritesTheWholeReportForASmallBoard) {
  SmallBoard();
  EXPECT_EQ(RunStats("/C3"), 0);
  // This row is spelled out without PadTo, so that the columns are also checked independently of
  // the helper: 18 + 36 + 2 + 10 + 2 = 68 characters.
  const std::string row1 =
      "  # 1      General" + std::string(36, ' ') + "25" + std::string(10, ' ') + "3 ";
  EXPECT_EQ(row1.size(), 68u);
  EXPECT_EQ(Report(), Opening() + Lines({row1, ConferenceRow(2, "Chat", " 1234 ", " 1 ")}) +
                          Middle() + Lines({UserRow("Alice", "1,254"), UserRow("Bob", "4")}) +
                          Closing());
}

TEST_F(TextReportTest, WritesNoRowsForAnEmptyBoard) {
  EXPECT_EQ(RunStats("/C3"), 0);
  EXPECT_EQ(Report(), Opening() + Middle() + Closing());
}

TEST_F(TextReportTest, AppendsOneReportPerRun) {
  SmallBoard();
  EXPECT_EQ(RunStats("/C3"), 0);
  std::string first = Report();
  clock_.Set(LocalTime{1995, 12, 22, 9, 0, 0});
  // Carol's tally is replaced, not extended. Her file added 0 to conference 1, which therefore
  // stays at 25 from 3 users, and now adds 6 - 5 = 1 to conference 3, so Quiet and Carol both gain
  // a row.
  WriteTally("ZOTA3.DAT", {{3, 5, 6}});
  EXPECT_EQ(RunStats("/C3"), 0);
  EXPECT_EQ(Report(),
            first + Opening("22 Dec 95") +
                Lines({ConferenceRow(1, "General", " 25 ", " 3 "),
                       ConferenceRow(2, "Chat", " 1234 ", " 1 "),
                       ConferenceRow(3, "Quiet", " 1 ", " 1 ")}) +
                Middle() +
                Lines({UserRow("Alice", "1,254"), UserRow("Bob", "4"), UserRow("Carol", "1")}) +
                Closing());
}

TEST_F(TextReportTest, ListsTheThousandthConferenceAndFailsBeyondIt) {
  // The conferences are numbered from 1, so index 999 is conference 1000. The 999 before it have
  // no name and no messages, and give no rows.
  std::vector<std::string> names(1000, "");
  names[999] = "Last";
  board_.SetConferences(names);
  board_.SetUsers({"Alice"});
  WriteTally("ZOTA1.DAT", {{1000, 0, 3}});
  EXPECT_EQ(RunStats("/C3"), 0);
  const std::string row =
      "  # 1000   Last" + std::string(39, ' ') + "3" + std::string(11, ' ') + "1 ";
  EXPECT_EQ(row, ConferenceRow(1000, "Last", " 3 ", " 1 "));
  std::string first =
      Opening() + Lines({row}) + Middle() + Lines({UserRow("Alice", "3")}) + Closing();
  EXPECT_EQ(Report(), first);

  // Conference 1001 is one more than the tables can hold.
  names.push_back("One too many");
  board_.SetConferences(names);
  EXPECT_EQ(RunStats("/C3"), 255);
  // The report is made whole before any of it is written: the failure leaves the file as it was.
  EXPECT_EQ(Report(), first);
  EXPECT_NE(Row(5).find(std::string(FailureText(kSubscriptOutOfRange))), std::string::npos);
}

// The text " 1.234568E+07 " takes 14 characters from column 54 and so ends at column 67. Column 66
// is already passed, and the tab to it moves to the next line. The user total is printed as an
// integer and keeps all its digits.
TEST_F(TextReportTest, TotalsInExponentFormPushTheUsersToTheNextLine) {
  board_.SetConferences({"Busy"});
  board_.SetUsers({"Alice"});
  WriteTally("ZOTA1.DAT", {{1, 0, 12345678}});
  EXPECT_EQ(RunStats("/C3"), 0);
  EXPECT_EQ(Report(),
            Opening() +
                Lines({PadTo("  # 1      Busy", 54) + " 1.234568E+07 ", PadTo("", 66) + " 1 "}) +
                Middle() + Lines({UserRow("Alice", "12,345,678")}) + Closing());
}

// A run that fails leaves the report file as it was, also a missing one.
TEST_F(TextReportTest, AFailedRunLeavesTheReportFileAsItWas) {
  const std::string old_report = "An older report\r\n";
  // Without its reset date the run fails. It is tried first with no report file, which must not be
  // created, and then with an old one, which must stay unchanged.
  std::remove((caller_dir_ + "/ZOTADATE").c_str());
  EXPECT_EQ(RunStats("/C3"), 255);
  EXPECT_FALSE(NativeFileExists(report_path_));
  WriteNativeFile(report_path_, old_report);
  EXPECT_EQ(RunStats("/C3"), 255);
  EXPECT_EQ(Report(), old_report);

  SmallBoard();
  // Bob's two differences each fit, but 2147483647 + 1 does not.
  WriteTally("ZOTA2.DAT", {{1, 0, 2147483647}, {3, 0, 1}});  // a total beyond 32 bits
  // Puts a reset date back, so that the overflow is what stops this run and not the missing date.
  WriteNativeFile(caller_dir_ + "/ZOTADATE", " 35000 \r\n");
  EXPECT_EQ(RunStats("/C3"), 255);
  EXPECT_NE(Row(5).find(std::string(FailureText(kOverflow))), std::string::npos) << Row(5);
  EXPECT_EQ(Report(), old_report);
}

TEST_F(TextReportTest, ShowsItsProgressInTheTextWindow) {
  SmallBoard();
  screen_.SetWindow(3, 21);
  // The tables carry no file sums, so the user totals are read from the tally files. Chat has no
  // row because its table entries stay unset, although Alice's tally holds 1234 messages for it.
  ConferenceTables tables;
  tables.ConfMsgRead[1] = 25;
  tables.ConfUsers[1] = 3;
  WriteTextReport(context_, board_.conference_dir(), board_.user_dir(), report_path_, tables);
  EXPECT_EQ(Row(3), "Preparing report...Please stand-by.");
  EXPECT_EQ(Row(4), "DONE!");
  EXPECT_EQ(screen_.row(), 5);
  EXPECT_EQ(Report(), Opening() + Lines({ConferenceRow(1, "General", " 25 ", " 3 ")}) + Middle() +
                          Lines({UserRow("Alice", "1,254"), UserRow("Bob", "4")}) + Closing());
}

}  // namespace
}  // namespace zota
