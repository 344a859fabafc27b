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

}  // namespace
}  // namespace zota
