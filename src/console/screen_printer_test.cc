/*
 * Runs print statements through ScreenPrinter onto a real Screen and reads the rows back, so the
 * statement's line rules and the screen's own wrapping are checked together. The fixture's window
 * covers rows 3 to 21, and setting it puts the cursor at row 3, column 1. A later statement in a
 * test starts where the one before it left the cursor, so their order matters.
 */
#include "console/screen_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zota {
namespace {

class ScreenPrinterTest : public ::testing::Test {
 protected:
  ScreenPrinterTest() { screen_.SetWindow(3, 21); }

  std::vector<std::string> Rows(int from, int to) const {
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(screen_.TrimmedRow(r));
    return rows;
  }

  Screen screen_;
  ScreenPrinter printer_{screen_};
};

TEST_F(ScreenPrinterTest, AnItemThatDoesNotFitBeginsOnTheNextLine) {
  screen_.Locate(3, 75);
  // The first item takes columns 75 to 79; one column is left for five characters, so the second
  // goes to row 4 and the line end leads to row 5.
  PrintStatement(printer_, {std::string_view("abcde"), std::string_view("fghij")});
  EXPECT_EQ(Rows(3, 4), (std::vector<std::string>{std::string(74, ' ') + "abcde", "fghij"}));
  EXPECT_EQ(screen_.row(), 5);

  // At column 1 a long item runs on over the next row.
  const std::string long_item(100, 'x');
  PrintStatement(printer_, {std::string_view(long_item)});
  EXPECT_EQ(Rows(5, 7), (std::vector<std::string>{std::string(80, 'x'), std::string(20, 'x'), ""}));
  EXPECT_EQ(screen_.row(), 7);
}

TEST_F(ScreenPrinterTest, NumbersFollowTheSameRule) {
  screen_.Locate(3, 77);
  // From column 77 four columns are left, too few for the leading blank and five digits.
  PrintStatement(printer_, {std::int32_t{12345}});
  EXPECT_EQ(Rows(3, 4), (std::vector<std::string>{"", " 12345"}));
}

TEST_F(ScreenPrinterTest, TabToOnTheScreen) {
  PrintStatement(printer_, {std::string_view("ab"), TabTo{10}, std::string_view("c")});
  EXPECT_EQ(screen_.TrimmedRow(3), "ab       c");
  // Already beyond the column: the line ends first.
  PrintStatement(printer_, {std::string(20, '-'), TabTo{10}, std::string_view("d")});
  EXPECT_EQ(Rows(4, 5), (std::vector<std::string>{std::string(20, '-'), "         d"}));
  // Beyond 80 counts modulo 80.
  PrintStatement(printer_, {TabTo{90}, std::string_view("e")});
  EXPECT_EQ(screen_.TrimmedRow(6), "         e");
}

TEST_F(ScreenPrinterTest, TabTo80ThenALineEnd) {
  PrintStatement(printer_, {std::string_view("x"), TabTo{80}});
  EXPECT_EQ(screen_.row(), 4);
  EXPECT_EQ(screen_.column(), 1);
  // The y fills column 80, which alone moves the cursor to row 5; kJoined adds no line end.
  PrintStatement(printer_, {TabTo{80}, std::string_view("y")}, LineEnd::kJoined);
  EXPECT_EQ(screen_.TrimmedRow(4), std::string(79, ' ') + "y");
  EXPECT_EQ(screen_.row(), 5);
  EXPECT_EQ(screen_.column(), 1);
}

}  // namespace
}  // namespace zota
