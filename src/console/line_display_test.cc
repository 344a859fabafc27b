#include "console/line_display.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

class LineDisplayTest : public ::testing::Test {
 protected:
  LineDisplayTest() : display_(OutputSink(out_)) { screen_.SetDisplay(&display_); }

  void PrintLine(std::string_view text) {
    screen_.Print(text);
    screen_.NewLine();
  }

  std::string out_;
  LineDisplay display_;
  Screen screen_;
};

TEST_F(LineDisplayTest, PrintedRowsComeOutAsLines) {
  screen_.ClearWindow();
  screen_.Locate(1, 1);
  screen_.SetColor(14, 1);
  screen_.Print(std::string(21, ' ') + "TITLE" + std::string(20, ' '));
  screen_.SetColor(15, 0);
  screen_.SetWindow(3, 4);
  PrintLine("Nothing to do!");
  PrintLine("");
  PrintLine("ZOTA Syntax:");
  PrintLine("        [x] = 1 Display only");
  screen_.Flush();
  screen_.Beep();
  screen_.ResetWindow();
  screen_.ClearWindow();
  display_.Close(screen_);
  EXPECT_EQ(out_, std::string(21, ' ') +
                      "TITLE\n"
                      "Nothing to do!\n"
                      "\n"
                      "ZOTA Syntax:\n"
                      "        [x] = 1 Display only\n");
}

TEST_F(LineDisplayTest, SpinnerRowGivesOnlyItsFinalText) {
  screen_.SetWindow(3, 21);
  screen_.Print("Working...");
  for (int i = 0; i < 1000; ++i) {
    screen_.Print(i % 2 == 0 ? "[\\]" : "[|]");
    screen_.Locate(screen_.row(), screen_.column() - 3);
  }
  EXPECT_EQ(out_, "");
  PrintLine("  Please Stand-by.");
  EXPECT_EQ(out_, "Working...  Please Stand-by.\n");
}

TEST_F(LineDisplayTest, FlushShowsAPromptAndTheRestFollowsOnce) {
  screen_.Print("What display level would you like? (1, 2, or 3)? ");
  screen_.Flush();
  EXPECT_EQ(out_, "What display level would you like? (1, 2, or 3)? ");
  screen_.Flush();
  screen_.Print("2");
  screen_.Flush();
  screen_.NewLine();
  EXPECT_EQ(out_, "What display level would you like? (1, 2, or 3)? 2\n");

  // An empty answer ends the prompt's line without repeating it.
  out_.clear();
  screen_.Print("Pause? ");
  screen_.Flush();
  screen_.NewLine();
  EXPECT_EQ(out_, "Pause? \n");

  // A row changed in place after part of it went out is given again whole.
  out_.clear();
  screen_.Print("abc");
  screen_.Flush();
  screen_.Locate(screen_.row(), 1);
  screen_.Print("x");
  screen_.NewLine();
  EXPECT_EQ(out_, "abc\nxbc\n");
}

TEST_F(LineDisplayTest, CloseEndsAnOpenRowAndGlyphsCarryNoEscapeByte) {
  screen_.Print("Press any key \x1b\xC4\xB3");
  display_.Close(screen_);
  EXPECT_EQ(out_, "Press any key \u2190\u2500\u2502\n");
}

// On a terminal narrower than the screen a line breaks at a blank: a figure goes whole to the
// next line instead of being cut by the terminal.
TEST(LineDisplayWidthTest, LongLinesBreakAtABlank) {
  static const struct {
    const char* row;
    const char* out;
  } cases[] = {
      {"abc def", "abc def\n"},
      {"0123456789 1234567890", "0123456789\n1234567890\n"},
      {"x                         42", "x\n42\n"},
      {"  # 1   General      1234567", "  # 1   General\n1234567\n"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst\nuvwxyz\n"},
      {"ab abcdefghijklmnopqrstuvwxyz0123", "ab\nabcdefghijklmnopqrst\nuvwxyz0123\n"},
      {"", "\n"},
      {"                         5", "5\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    LineDisplay display(OutputSink(out), 20);
    Screen screen;
    screen.SetDisplay(&display);
    screen.Print(c.row);
    screen.NewLine();
    EXPECT_EQ(out, c.out) << c.row;
  }

  // A prompt shown before a wait, and the answer typed after it, make one line.
  std::string out;
  LineDisplay display(OutputSink(out), 20);
  Screen screen;
  screen.SetDisplay(&display);
  screen.Print("Level? ");
  screen.Flush();
  EXPECT_EQ(out, "Level?");
  screen.Print("3");
  screen.NewLine();
  screen.Print("0123456789012345 and on");
  screen.NewLine();
  EXPECT_EQ(out, "Level? 3\n0123456789012345 and\non\n");
}

}  // namespace
}  // namespace zota
