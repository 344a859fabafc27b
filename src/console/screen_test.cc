/*
 * Drives a Screen through its cursor, window, colour and print calls, then checks the cells, the
 * cursor position and what an attached display is told. Most checks read rows back as trimmed
 * text, so trailing blanks do not show in them. RecordingDisplay stands in for a real display and
 * keeps the calls as strings in one list, which lets a test compare their order as well as their
 * content.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zota {
namespace {

// Records what the screen tells its display, in order.
class RecordingDisplay : public ScreenDisplay {
 public:
  void Changed(const Screen&) override { ++changes; }
  void Printed(const Screen& screen, int row) override {
    events.push_back("printed " + std::to_string(row));
    // Passed on so that changes counts prints as well as plain changes.
    Changed(screen);
  }
  void LeavingRow(const Screen& screen, int row) override {
    events.push_back("leaving " + std::to_string(row) + " " + screen.TrimmedRow(row));
  }
  void Beep() override { events.push_back("beep"); }
  void Flush(const Screen&) override { events.push_back("flush"); }

  int changes = 0;
  std::vector<std::string> events;
};

TEST(ScreenTest, AnItemThatDoesNotFitBeginsOnTheNextRowAndALongOneRunsOn) {
  Screen screen;
  screen.Locate(2, 75);
  // Six columns are left from 75 and the item needs ten, so row 2 stays blank and the cursor ends
  // at column 11 of row 3.
  screen.Print("abcdefghij");
  EXPECT_EQ(screen.TrimmedRow(2), "");
  EXPECT_EQ(screen.TrimmedRow(3), "abcdefghij");
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 11);

  // Filling column 80 exactly puts the cursor on the next row at once.
  screen.Locate(5, 71);
  screen.Print("0123456789");
  EXPECT_EQ(screen.TrimmedRow(5), std::string(70, ' ') + "0123456789");
  EXPECT_EQ(screen.row(), 6);
  EXPECT_EQ(screen.column(), 1);

  // At column 1 an item longer than a row runs on over the next.
  screen.Print(std::string(85, 'x'));
  EXPECT_EQ(screen.TrimmedRow(6), std::string(80, 'x'));
  EXPECT_EQ(screen.TrimmedRow(7), "xxxxx");
  EXPECT_EQ(screen.column(), 6);
}

TEST(ScreenTest, ScrollingStaysInsideTheWindow) {
  Screen screen;
  screen.Locate(1, 1);
  screen.Print("title");
  screen.Locate(22, 1);
  screen.Print("below");
  screen.SetWindow(3, 5);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 1);
  // Four lines go into a window of three rows. The line end after "three" scrolls "one" away, and
  // the one after "four" scrolls "two" away, which leaves "three" and "four" above a blank row 5
  // with the cursor on it. Rows 1 and 22 lie outside the window and must not move.
  for (const char* line : {"one", "two", "three", "four"}) {
    screen.Print(line);
    screen.NewLine();
  }
  std::vector<std::string> rows;
  for (int r = 1; r <= 6; ++r) rows.push_back(screen.TrimmedRow(r));
  EXPECT_EQ(rows, (std::vector<std::string>{"title", "", "three", "four", "", ""}));
  EXPECT_EQ(screen.TrimmedRow(22), "below");
  EXPECT_EQ(screen.row(), 5);

  // Wrapping past the last row scrolls too.
  screen.Locate(5, 1);
  // These 82 characters fill row 5 and leave two over. The scroll lifts the full row to row 4 and
  // "four" to row 3, and "12" lands on the freed row 5.
  screen.Print(std::string(77, ' ') + "xyz12");
  EXPECT_EQ(screen.TrimmedRow(3), "four");
  EXPECT_EQ(screen.TrimmedRow(4), std::string(77, ' ') + "xyz");
  EXPECT_EQ(screen.TrimmedRow(5), "12");
  EXPECT_EQ(screen.TrimmedRow(1), "title");
}

TEST(ScreenTest, ClearWindowBlanksOnlyTheWindowInTheCurrentColour) {
  Screen screen;
  for (int r = 1; r <= Screen::kRows; ++r) {
    screen.Locate(r, 1);
    screen.Print("row");
  }
  screen.SetWindow(3, 21);
  screen.SetColor(14, 1);
  // Puts the cursor away from the window's first cell, so the checks below show that ClearWindow
  // itself moves it there.
  screen.Locate(10, 40);
  screen.ClearWindow();
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 1);
  for (int r = 1; r <= Screen::kRows; ++r) {
    EXPECT_EQ(screen.TrimmedRow(r), r >= 3 && r <= 21 ? "" : "row") << "row " << r;
  }
  EXPECT_EQ(screen.At(3, 1).foreground, 14);
  EXPECT_EQ(screen.At(21, 80).background, 1);
  EXPECT_EQ(screen.At(22, 1).foreground, 7);
}

TEST(ScreenTest, CellsTakeTheCurrentColour) {
  Screen screen;
  screen.SetColor(14, 1);
  screen.Print("ab");
  screen.SetColor(31, 4);
  screen.Print("c");
  EXPECT_EQ(screen.At(1, 1).foreground, 14);
  EXPECT_EQ(screen.At(1, 2).background, 1);
  EXPECT_EQ(screen.At(1, 3).foreground, 31);
  EXPECT_EQ(screen.At(1, 3).background, 4);
  // A cell not printed on keeps the default foreground, whatever colour is set now.
  EXPECT_EQ(screen.At(1, 4).foreground, 7);
  EXPECT_EQ(screen.foreground(), 31);
}

TEST(ScreenTest, SpinnerOverwritesInPlace) {
  Screen screen;
  RecordingDisplay display;
  screen.SetDisplay(&display);
  screen.SetWindow(3, 21);
  screen.Print("Working...");
  // Each state is three characters wide: it takes the cursor from column 11 to 14, and moving back
  // by three lets the next state cover it exactly.
  for (const char* state : {"[\\]", "[|]", "[-]", "[/]"}) {
    screen.Print(state);
    screen.Locate(screen.row(), screen.column() - 3);
  }
  EXPECT_EQ(screen.TrimmedRow(3), "Working...[/]");
  EXPECT_EQ(screen.column(), 11);
  screen.Print("  Please Stand-by.");
  screen.NewLine();
  EXPECT_EQ(screen.TrimmedRow(3), "Working...  Please Stand-by.");
  // Moving the cursor along its own row never leaves the row.
  EXPECT_EQ(display.events.back(), "leaving 3 Working...  Please Stand-by.");
  EXPECT_EQ(std::count(display.events.begin(), display.events.end(),
                       "leaving 3 Working...  Please Stand-by."),
            1);
}

TEST(ScreenTest, PrintInPlaceIsPrintAndAMoveBack) {
  // At the row's end and on the window's last row, the text moves the cursor on first.
  static const struct {
    int row;
    int column;
  } cases[] = {{3, 11}, {3, 77}, {3, 78}, {3, 80}, {21, 79}};
  for (const auto& c : cases) {
    Screen in_place;
    Screen reference;
    for (Screen* screen : {&in_place, &reference}) {
      screen->SetWindow(3, 21);
      screen->SetColor(14, 1);
      screen->Locate(c.row, c.column);
    }
    in_place.PrintInPlace("[|]");
    reference.Print("[|]");
    // From column 78 the text fills the row and the cursor wraps to column 1, so this asks for
    // column -2. PrintInPlace must end where Locate puts such a request, which is why the
    // reference goes through Locate instead of a position written out here.
    reference.Locate(reference.row(), reference.column() - 3);
    for (int row = 1; row <= Screen::kRows; ++row) {
      EXPECT_EQ(in_place.RowText(row), reference.RowText(row)) << c.row << "," << c.column;
    }
    // Text that does not fit in the row begins on the next one, by the line rule.
    const bool fits = c.column + 2 <= Screen::kColumns;
    // From column 78 the last character lands on 80 and still fits; from 79 it would need 81. On
    // row 21 the next row is again 21, because the window scrolls, hence the min.
    EXPECT_EQ(in_place.At(fits ? c.row : std::min(c.row + 1, 21), fits ? c.column : 1).foreground,
              14);
    EXPECT_EQ(in_place.row(), reference.row()) << c.row << "," << c.column;
    EXPECT_EQ(in_place.column(), reference.column()) << c.row << "," << c.column;
  }
}

TEST(ScreenTest, TellsTheDisplayBeforeLeavingARow) {
  Screen screen;
  RecordingDisplay display;
  screen.SetDisplay(&display);
  screen.SetWindow(2, 3);
  screen.Print("a");
  screen.NewLine();
  screen.NewLine();  // scrolls: row 3 is told before it moves up
  screen.Locate(3, 5);
  screen.Locate(4, 1);
  screen.Beep();
  screen.Flush();
  // SetWindow leaves row 1, then Print and the first NewLine each report row 2 as printed. The
  // second NewLine reports row 3 and scrolls, so the cursor is still on row 3: Locate(3, 5)
  // reports nothing, and Locate(4, 1) leaves row 3 once more.
  EXPECT_EQ(display.events,
            (std::vector<std::string>{"leaving 1 ", "printed 2", "printed 2", "leaving 2 a",
                                      "printed 3", "leaving 3 ", "leaving 3 ", "beep", "flush"}));
  EXPECT_EQ(screen.beeps(), 1);
  EXPECT_GT(display.changes, 0);
}

}  // namespace
}  // namespace zota
