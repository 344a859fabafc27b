#include "console/terminal_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zota {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

constexpr std::string_view kAlternateScreen = "\x1b[?1049h";

TEST(TerminalDisplayTest, CoalescesUpdatesUntilFlush) {
  std::string out;
  TerminalDisplay display(OutputSink(out), hours(1));
  Screen screen;
  screen.SetDisplay(&display);
  screen.ClearWindow();
  screen.Flush();
  const std::size_t first_screen = out.size();
  // The screen has 25 x 80 = 2000 cells, and each starts as unknown, so each costs at least one
  // byte.
  EXPECT_GT(first_screen, 2000u);  // every cell once
  EXPECT_EQ(out.find(kAlternateScreen), std::string::npos);

  screen.Locate(3, 1);
  screen.Print("Working...");
  for (int i = 0; i < 10000; ++i) {
    screen.Print(i % 2 == 0 ? "[\\]" : "[|]");
    screen.Locate(3, 11);
  }
  EXPECT_EQ(out.size(), first_screen);
  screen.Flush();
  // The last state printed is "[|]", as i ends at 9999. No colour sequence appears because the
  // colour is still the one last sent.
  EXPECT_EQ(out.substr(first_screen), "\x1b[?25l\x1b[3;1HWorking...[|]\x1b[3;11H\x1b[?25h");

  // Nothing changed: nothing sent.
  const std::size_t sent = out.size();
  screen.Flush();
  EXPECT_EQ(out.size(), sent);
}

TEST(TerminalDisplayTest, SendsChangesOnceTheIntervalIsOver) {
  std::string out;
  TerminalDisplay display(OutputSink(out), milliseconds(0));
  Screen screen;
  screen.SetDisplay(&display);
  screen.Print("a");
  EXPECT_NE(out.find('a'), std::string::npos);
  display.Close(screen);
  EXPECT_TRUE(out.ends_with(TerminalDisplay::kRestoreSequence));
  EXPECT_EQ(out.find(kAlternateScreen), std::string::npos);
}

TEST(TerminalDisplayTest, ColoursAndGlyphs) {
  std::string out;
  TerminalDisplay display(OutputSink(out), hours(1));
  Screen screen;
  screen.SetDisplay(&display);
  screen.Flush();
  out.clear();
  screen.Locate(1, 1);
  // Foreground 14 is bright (90) plus CGA 6, which is ANSI 3, giving 93; background 1 becomes ANSI
  // 4, giving 44.
  screen.SetColor(14, 1);
  screen.Print("Z");
  screen.SetColor(31, 4);
  screen.Print("\xC4");
  screen.SetColor(3, 6);
  screen.Print("\x1b");
  // Beep writes at once, so its byte comes ahead of the cells printed before it.
  screen.Beep();
  screen.Flush();
  EXPECT_EQ(out,
            "\a\x1b[?25l\x1b[1;1H"
            "\x1b[0;93;44mZ"
            "\x1b[0;5;97;41m\u2500"
            "\x1b[0;36;43m\u2190"
            "\x1b[1;4H\x1b[?25h");
}

// The colours in force when the program started are not the program's to send: cells in them
// go out with no colour sequence, and the terminal's colours are put back only once the display
// has changed them.
TEST(TerminalDisplayTest, TheStartColoursSendNoColourOfTheirOwn) {
  // No change is drawn before the flush, however long the machine has been up (the display's
  // first look at the clock measures from the clock's start).
  constexpr hours kNeverDue(24 * 365 * 100);
  std::string out;
  TerminalDisplay display(OutputSink(out), kNeverDue);
  Screen screen;
  screen.SetDisplay(&display);
  screen.SetStartColours();
  screen.ClearWindow();
  screen.Print("Reading User.");
  screen.Flush();
  display.Close(screen);
  std::string expected = "\x1b[?25l";
  for (int row = 1; row <= Screen::kRows; ++row) {
    expected += "\x1b[" + std::to_string(row) + ";1H";
    expected += row == 1 ? "Reading User." + std::string(67, ' ') : std::string(80, ' ');
  }
  expected += "\x1b[1;14H\x1b[?25h";
  expected += TerminalDisplay::kShowCursorSequence;
  EXPECT_EQ(out, expected);

  out.clear();
  TerminalDisplay mixed(OutputSink(out), kNeverDue);
  screen = Screen();
  screen.SetDisplay(&mixed);
  screen.SetStartColours();
  screen.Print("a");
  screen.SetColor(15, 0);
  screen.Print("b");
  screen.SetStartColours();
  screen.Print("c");
  mixed.Close(screen);
  // Back to the colours found, as near as the terminal can be told: its own.
  EXPECT_NE(out.find("a\x1b[0;97;40mb\x1b[0mc"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with(TerminalDisplay::kRestoreSequence));
}

}  // namespace
}  // namespace zota
