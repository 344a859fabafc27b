/*
 * Runs the user report through /C1, where the conference report comes first and takes a key of its
 * own. One test inspects the screen as it stood at a key wait, with colours; the other compares
 * the output of a plain line display. UserReportTest is just another name for the shared fixture.
 */
#include "stats/user_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_display.h"
#include "console/title_line.h"
#include "testing/stats_fixture.h"

namespace zota {
namespace {

using Rows = std::vector<std::string>;

using UserReportTest = StatsFixture;

// Alice has 12 + 5 = 17. Bob's 0 and Carol's -9 + 4 = -5 get no row. Eve has 3 + 4 = 7 across an
// empty line. The tenth name is cut to 30 characters.
TEST_F(UserReportTest, ListsUsersWithMessagesReadInTheOrderOfTheirFiles) {
  board_.SetConferences({"General"});
  board_.SetUsers({"Alice", "Bob", "Carol", "Dave", "Eve", "", "", "", "",
                   "A name of more than thirty characters"});
  WriteTally("ZOTA1.DAT", {{3, 150, 162}, {5, 40, 45}});
  WriteTally("ZOTA2.DAT", {{1, 150, 150}});
  WriteTally("ZOTA3.DAT", {{1, 10, 1}, {2, 0, 4}});  // a negative total is not listed
  WriteTally("ZOTA4.DAT", {{1, 0, 12345678}});
  WriteOwn("ZOTA5.DAT", "1: 0 ; 3 \r\n\r\n2: 0 ; 4 \r\n");
  WriteTally("ZOTA10.DAT", {{1, 0, 1234}});
  WriteTally("ZOTA20.DAT", {{1, 0, 5}});  // beyond the user file: no name
  WriteTally("ZOTA.DAT", {{1, 0, 9}});    // names no user
  WriteTally("ZOTAX.DAT", {{1, 0, 9}});
  // The file names are compared again at the end: the report must neither leave nor remove a file.
  std::vector<std::string> files_before = OwnFileNames();
  // One key leaves the conference report, the other answers the wait after "-= END =-".
  keys_.Type("  ");

  EXPECT_EQ(RunStats("/C1"), 0);

  const Screen& report = At(1);
  EXPECT_EQ(ScreenRows(report, 2, 13),
            (Rows{kPeriod, UserHeading(), UserRow("Alice", "17"), UserRow("Dave", "12,345,678"),
                  UserRow("Eve", "7"), UserRow("A name of more than thirty cha", "1,234"),
                  UserRow("", "5"), "", End(), "", "", ""}));
  // The heading's colour reaches column 79, beyond its text, while row 2 keeps the colour of the
  // period line.
  for (int column : {1, 19, 79}) EXPECT_EQ(report.At(3, column).foreground, 10) << column;
  EXPECT_EQ(report.At(4, 19).foreground, 15);
  EXPECT_EQ(report.At(2, 17).foreground, 5);
  EXPECT_EQ(screen_.foreground(), 7);
  EXPECT_EQ(OwnFileNames(), files_before);
}

// Plain lines (no terminal, or one too small) list each row once, paged or not: with waits the
// prompt shows where the operator pressed Enter; without, the rows follow each other.
TEST_F(UserReportTest, PlainLinesListEachRowOnce) {
  static const struct {
    bool waits;
    const char* keys;
    Rows pause;  // the lines between the 14th row and the 15th
  } cases[] = {
      {true, " \r ", {"", kPrompt, ""}},
      {false, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waits);
    // User u has read u messages, so the conference row shows 1 + 2 + ... + 15 = 120 from 15
    // users.
    ListUsers(15);
    std::string out;
    LineDisplay display{OutputSink(out)};
    screen_ = Screen();
    screen_.SetDisplay(&display);
    keys_.SetWaits(c.waits);
    // With waits, the three keys answer the conference report, the pause after row 14 and the end.
    // The check of Remaining shows that all were used.
    keys_.Type(c.keys);
    EXPECT_EQ(RunStats("/C1"), 0);
    display.Close(screen_);
    // The display is local to this pass while the screen lives on, so it must be detached before
    // it goes.
    screen_.SetDisplay(nullptr);
    EXPECT_EQ(keys_.Remaining(), "");

    Rows expected = {
        std::string(21, ' ') + std::string(kTitleLine),
        "Working...  Please Stand-by.",
        kPeriod,
        PadTo(PadTo(PadTo(" Msg Area", 17) + "Conference Name", 53) + "Msg Read", 64) + "# Users",
        PadTo(PadTo(PadTo("  # 1 ", 12) + "General", 54) + " 120 ", 66) + " 15",
        "",
        PadTo("", 15) + "-= Press the Space Bar or any key to Continue =-",
        UserHeading()};
    for (int u = 1; u <= 15; ++u) {
      expected.push_back(UserRow("User " + std::to_string(u), std::to_string(u)));
      if (u == 14) expected.insert(expected.end(), c.pause.begin(), c.pause.end());
    }
    expected.insert(expected.end(), {"", End()});
    std::string lines;
    for (const std::string& row : expected) lines += row + "\n";
    EXPECT_EQ(out, lines);
  }
}

}  // namespace
}  // namespace zota
