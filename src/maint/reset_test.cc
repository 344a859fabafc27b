/*
 * Runs /R over tally files written beforehand and compares the files, the names left in the
 * directory and the screen with what is expected. A successful reset ends by clearing its window,
 * so the progress lines are looked up in the recorder, while the screen itself must be blank.
 * After a failed reset the screen still holds its rows and is checked directly.
 */
#include "maint/reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/title_line.h"
#include "testing/screen_recorder.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// The fixture's clock, 21 Dec 1995 13:05:30, as a day number and the fraction of the day gone:
// 47130 of 86400 seconds is 0.5454861111.
const std::string kDateLine = " 35054.5454861111 \r\n";

class ResetTest : public ZotaFixture {
 protected:
  ResetTest() { screen_.SetDisplay(&recorder_); }
  ScreenRecorder recorder_;
};

// A value is written with a blank where a minus sign would stand, so the lowest 32-bit number
// follows its ":" directly while 150 has a blank before it.
TEST_F(ResetTest, EveryLineGetsItsCurrentPointerTwice) {
  static const struct {
    const char* old_line;
    const char* new_line;
  } cases[] = {
      {"3: 120 ; 150 \r\n", "3: 150 ; 150 \r\n"},
      {"12: 5 ; 5 \r\n", "12: 5 ; 5 \r\n"},
      {"7: 1 ; 9999999 \r\n", "7: 9999999 ; 9999999 \r\n"},
      {" 4 x:1;2 and more\r\n", " 4 x: 2 ; 2 \r\n"},  // head kept, the rest after 2 dropped
      {"5:-3;-2147483648\r\n", "5:-2147483648 ;-2147483648 \r\n"},
      {"6: 0 ; 2147483647 \r\n", "6: 2147483647 ; 2147483647 \r\n"},
      {"8: 1 ; 1E3 \r\n", "8: 1000 ; 1000 \r\n"},
      // Without a ":" followed by a ";" a line carries no pointers: written back as it is.
      {"\r\n", "\r\n"},
      {"no colon; here\r\n", "no colon; here\r\n"},
      {"9: 17 \r\n", "9: 17 \r\n"},
      {"1;2:3\r\n", "1;2:3\r\n"},
  };
  // All cases share one file, so a line without pointers must neither stop nor shift the lines
  // after it.
  std::string old_content, new_content;
  for (const auto& c : cases) {
    old_content += c.old_line;
    new_content += c.new_line;
  }
  WriteOwn("ZOTA1.DAT", old_content + "2: 1 ; 4 ");  // the last line without its line end
  EXPECT_EQ(Run("/R"), 0);
  EXPECT_EQ(ReadOwn("ZOTA1.DAT"), new_content + "2: 4 ; 4 \r\n");
  EXPECT_EQ(ReadOwn("ZOTADATE"), kDateLine);
}

TEST_F(ResetTest, FortyLinesStayFortyInOrder) {
  std::string old_content, new_content;
  // Counting down makes the expected order differ from a sorted one: the first line goes from "40:
  // 40 ; 40000" to "40: 40000 ; 40000".
  for (int c = 40; c >= 1; --c) {
    old_content +=
        std::to_string(c) + ": " + std::to_string(c) + " ; " + std::to_string(c * 1000) + " \r\n";
    new_content += std::to_string(c) + ": " + std::to_string(c * 1000) + " ; " +
                   std::to_string(c * 1000) + " \r\n";
  }
  WriteOwn("ZOTA2.DAT", old_content);
  WriteOwn("ZOTA3.DAT", "");
  EXPECT_EQ(Run("/R"), 0);
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), new_content);
  EXPECT_EQ(ReadOwn("ZOTA3.DAT"), "");
}

TEST_F(ResetTest, ThreeFilesThreeScreenLinesAndSetAsideTalliesBack) {
  // Written out of order on purpose: the files must be reset by user number, 1, 2, 7, 10, where
  // sorting by name would put ZOTA10.DAT before ZOTA2.DAT.
  WriteOwn("ZOTA10.DAT", "1: 1 ; 2 \r\n");
  WriteOwn("ZOTA2.DAT", "1: 3 ; 4 \r\n");
  WriteOwn("ZOTA1.DAT", "1: 5 ; 6 \r\n");
  WriteOwn("ZOTA7.TMP", "2: 1 ; 9 \r\n");  // left by a walk that was cut short: reset too
  WriteOwn("ZOTA8.WRK", "2: 1 ; 9 \r\n");  // never a whole tally: removed
  WriteOwn("ZOTADATE.WRK", "1\r\n");       // nor a date
  WriteOwn("ZOTA.ERR.WRK", "");            // nor the error log's copy
  WriteOwn("ZOTA.HTM.WRK", "<html>");      // another program's working file: left alone
  WriteOwn("ZOTAX.WRK", "x");
  WriteOwn("ZOTA.WHO", " 5 \r\n");
  WriteOwn("ZOTADATE", "old\r\n");
  EXPECT_EQ(Run("/R"), 0);
  EXPECT_EQ(recorder_.Row(1), std::string(21, ' ') + std::string(kTitleLine));
  EXPECT_EQ(recorder_.Row(2), "");
  EXPECT_EQ(recorder_.Row(3), "Resetting ZOTA1.DAT.DONE!");
  EXPECT_EQ(recorder_.Row(4), "Resetting ZOTA2.DAT.DONE!");
  EXPECT_EQ(recorder_.Row(5), "Resetting ZOTA7.DAT.DONE!");
  EXPECT_EQ(recorder_.Row(6), "Resetting ZOTA10.DAT.DONE!");
  // The last announcement has an empty name and gets neither "DONE!" nor a new line, so
  // "Completed!" lands on its row.
  EXPECT_EQ(recorder_.Row(7), "Resetting .Completed!");
  EXPECT_EQ(recorder_.Row(8), "");
  EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "1: 6 ; 6 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 4 ; 4 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA10.DAT"), "1: 2 ; 2 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA7.DAT"), "2: 9 ; 9 \r\n");
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA.HTM.WRK", "ZOTA.WHO",
                                                      "ZOTA1.DAT", "ZOTA10.DAT", "ZOTA2.DAT",
                                                      "ZOTA7.DAT", "ZOTADATE", "ZOTAX.WRK"}));
  EXPECT_EQ(ReadOwn("ZOTADATE"), kDateLine);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  // The window must also be back to all 25 rows.
  EXPECT_EQ(screen_.window_top(), 1);
  EXPECT_EQ(screen_.window_bottom(), 25);
}

TEST_F(ResetTest, NoTallyFileStillWritesTheDate) {
  EXPECT_EQ(Run("/R"), 0);
  EXPECT_EQ(recorder_.Row(3), "Resetting .Completed!");
  EXPECT_EQ(recorder_.Row(4), "");
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTADATE"}));
  EXPECT_EQ(ReadOwn("ZOTADATE"), kDateLine);
}

// 2147483648 is one more than a signed 32-bit value can hold. User 1's file comes first and is
// already reported done when user 2's fails, yet neither tally may change.
TEST_F(ResetTest, APointerBeyondThirtyTwoBitsStopsTheRunAndKeepsTheTally) {
  WriteOwn("ZOTA1.DAT", "1: 1 ; 2 \r\n");
  WriteOwn("ZOTA2.DAT", "1: 1 ; 2147483648 \r\n");
  WriteOwn("ZOTADATE", "old\r\n");
  EXPECT_EQ(Run("/R"), 255);
  EXPECT_EQ(Row(3), "Resetting ZOTA1.DAT.DONE!");
  EXPECT_EQ(Row(4), "Resetting ZOTA2.DAT.");
  EXPECT_EQ(Row(5), "Overflow: " + caller_dir_ + "\\ZOTA2.DAT");
  // The new tally of user 1 was not yet durable, nor put in place: it is dropped.
  EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "1: 1 ; 2 \r\n");
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 1 ; 2147483648 \r\n");
  // The date is written only after every tally was rewritten, so a run that stops earlier leaves
  // the old period's date.
  EXPECT_EQ(ReadOwn("ZOTADATE"), "old\r\n");
  EXPECT_EQ(OwnFileNames(),
            (std::vector<std::string>{"ZOTA.CFG", "ZOTA1.DAT", "ZOTA2.DAT", "ZOTADATE"}));
}

}  // namespace
}  // namespace zota
