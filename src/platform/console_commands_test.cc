/*
 * Checks ConsoleCommandReader from two sides. One test feeds it a fixed byte string, whole and
 * then cut in two at each position, and compares the command lists. The other has a Screen draw
 * through TerminalDisplay into a string, plays the commands read from that string on a small model
 * console, and compares the model with the Screen cell by cell.
 */
#include "platform/console_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/colors.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminal_display.h"

namespace zota {
namespace {

using Kind = ConsoleCommand::Kind;

}  // namespace

// gtest finds this by argument-dependent lookup in ConsoleCommand's own namespace, so it stands
// outside the unnamed one, which that lookup passes over.
void PrintTo(const ConsoleCommand& c, std::ostream* out) {
  *out << "{kind " << static_cast<int>(c.kind) << " \"" << c.text << "\" " << c.row << ";"
       << c.column << " " << c.foreground << "/" << c.background << "}";
}

namespace {

// Fields not set here still count: operator== compares each of them, so a text matches only with
// row 0 and colours -1.
ConsoleCommand Plain(Kind kind) {
  ConsoleCommand command;
  command.kind = kind;
  return command;
}
ConsoleCommand Text(std::string text) {
  ConsoleCommand command = Plain(Kind::kText);
  command.text = std::move(text);
  return command;
}
ConsoleCommand MoveTo(int row, int column) {
  ConsoleCommand command = Plain(Kind::kMoveTo);
  command.row = row;
  command.column = column;
  return command;
}
ConsoleCommand Colours(int foreground, int background) {
  ConsoleCommand command = Plain(Kind::kColours);
  command.foreground = foreground;
  command.background = background;
  return command;
}

// Text commands next to each other joined, as one write would have given them.
std::vector<ConsoleCommand> Joined(const std::vector<ConsoleCommand>& commands) {
  std::vector<ConsoleCommand> joined;
  for (const ConsoleCommand& c : commands) {
    if (c.kind == Kind::kText && !joined.empty() && joined.back().kind == Kind::kText) {
      joined.back().text += c.text;
    } else {
      joined.push_back(c);
    }
  }
  return joined;
}

TEST(ConsoleCommandReaderTest, ReadsTheDisplaysSequencesWholeOrCutAnywhere) {
  const std::string bytes =
      "\x1b[?25l\x1b[3;1HWorking \xe2\x96\x91\x1b[0;5;93;41mX\x1b[0;32;47m\x1b[0m"
      "\x1b[7;80H\x1b[?25h\x1b[K\x1b[2Jdone\r\n\a\x1b[?1049h\x1b(B.";
  // Red and blue swap bits on the way: 93 gives 8 | CgaColour(3) = 14, and 41 gives CgaColour(1) =
  // 4.
  const std::vector<ConsoleCommand> expected = {
      Plain(Kind::kHideCursor),
      MoveTo(3, 1),
      Text("Working \xe2\x96\x91"),
      Colours(14, 4),  // bright yellow on red: blinking has no form
      Text("X"),
      Colours(2, 7),
      Colours(-1, -1),
      MoveTo(7, 80),
      Plain(Kind::kShowCursor),
      Plain(Kind::kClearToEndOfLine),
      Plain(Kind::kClearWindow),
      Text("done\r\n\a"),  // the alternate screen and a charset choice are dropped
      Text("."),
  };
  ConsoleCommandReader whole;
  // The expected list needs joining too: dropped sequences emit nothing, so the reader appends the
  // last "." to the text before them.
  EXPECT_EQ(Joined(whole.Read(bytes)), Joined(expected));
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    // A fresh reader for each cut keeps one round's colours out of the next.
    ConsoleCommandReader reader;
    std::vector<ConsoleCommand> commands = reader.Read(bytes.substr(0, cut));
    for (ConsoleCommand& c : reader.Read(bytes.substr(cut))) commands.push_back(std::move(c));
    EXPECT_EQ(Joined(commands), Joined(expected)) << "cut at " << cut;
  }
}

// A console of cells the commands are played on: what a classic console window would show.
struct PlayedConsole {
  struct Cell {
    std::string glyph = " ";
    int foreground = -1;
    int background = -1;
  };
  std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> cells;
  int row = 1;
  int column = 1;
  int foreground = -1;
  int background = -1;

  void Play(const std::vector<ConsoleCommand>& commands) {
    for (const ConsoleCommand& c : commands) {
      switch (c.kind) {
        case Kind::kMoveTo:
          row = c.row;
          column = c.column;
          break;
        case Kind::kColours:
          foreground = c.foreground;
          background = c.background;
          break;
        case Kind::kText:
          for (std::size_t i = 0; i < c.text.size();) {
            // A glyph is a lead byte with its continuation bytes (10xxxxxx): e2 96 91 is three
            // bytes but one column.
            std::size_t length = 1;
            while (i + length < c.text.size() && (c.text[i + length] & 0xC0) == 0x80) ++length;
            // Nothing wraps: the column may rest one past the edge, and only a further glyph there
            // fails. The failure leaves Play, not the test that called it.
            ASSERT_LE(column, Screen::kColumns);
            cells[row - 1][column - 1] = Cell{c.text.substr(i, length), foreground, background};
            ++column;
            i += length;
          }
          break;
        // Clears and cursor visibility change nothing here, so a cell shows only what was written
        // to it as text.
        default:
          break;
      }
    }
  }
};

TEST(ConsoleCommandReaderTest, PlaysTheTerminalDisplaysScreenCellForCell) {
  std::string out;
  TerminalDisplay display(OutputSink(out), std::chrono::hours(1));
  Screen screen;
  screen.SetDisplay(&display);
  screen.SetColor(15, 1);
  screen.ClearWindow();
  screen.Locate(2, 3);
  screen.Print("Conference \xb0\xb1\xb2 \x01");
  // 28 has a bit above the low four, which the check below masks off: 28 & 15 = 12.
  screen.SetColor(12 + 16, 6);
  screen.Locate(25, 75);
  screen.Print("ABCDEF");
  screen.SetStartColours();
  screen.Locate(10, 1);
  screen.Print("plain");
  screen.Flush();
  // Drawn after a first flush, so the commands of both must add up to the final screen:
  // "Conference" starts in column 3, and NF replaces its "nf" in columns 5 and 6.
  screen.Locate(2, 5);
  screen.SetColor(10, 0);
  screen.Print("NF");
  screen.Flush();

  PlayedConsole console;
  ConsoleCommandReader reader;
  console.Play(reader.Read(out));
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Screen::Cell& cell = screen.At(row, column);
      const PlayedConsole::Cell& shown = console.cells[row - 1][column - 1];
      const bool own = cell.foreground == kStartColours;
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      EXPECT_EQ(shown.glyph, Utf8FromCp437(std::string(1, cell.ch)));
      EXPECT_EQ(shown.foreground, own ? -1 : cell.foreground & 15);
      EXPECT_EQ(shown.background, own ? -1 : cell.background & 7);
    }
  }
  EXPECT_EQ(console.row, screen.row());
  EXPECT_EQ(console.column, screen.column());
}

}  // namespace
}  // namespace zota
