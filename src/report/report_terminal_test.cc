// The built zota-report's bulletin shown in a real 80x25 terminal (tmux), its CP437 turned into
// the terminal's UTF-8 as a caller's terminal program does: every row where it belongs, none
// wrapped, the colours in their columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "testing/run_binary.h"
#include "testing/stats_fixture.h"
#include "testing/tmux_pane.h"

namespace zota {
namespace {

// What the terminal shows of the bulletin: the escape codes act, the CP437 bytes are glyphs.
std::vector<std::string> ShownRows(const std::string& bulletin) {
  std::vector<std::string> rows(1);
  for (std::size_t i = 0; i < bulletin.size(); ++i) {
    const char c = bulletin[i];
    if (c == '\x1b') {
      i = bulletin.find('m', i);
    } else if (c == '\r') {
    } else if (c == '\n') {
      rows.emplace_back();
    } else {
      AppendGlyph(rows.back(), static_cast<unsigned char>(c));
    }
  }
  rows.pop_back();  // after the last line end
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

// Bytes of 128 and above as their glyphs in UTF-8; the rest, escape codes included, as they are.
std::string ForTheTerminal(const std::string& bulletin) {
  std::string text;
  for (char c : bulletin) {
    if (static_cast<unsigned char>(c) < 128) {
      text += c;
    } else {
      AppendGlyph(text, static_cast<unsigned char>(c));
    }
  }
  return text;
}

class ReportTerminalTest : public StatsFixture {};

TEST_F(ReportTerminalTest, TheBulletinFillsTwentyThreeRowsOfAnEightyColumnTerminal) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed: no real terminal to test in";
  // Twelve conferences and users, so that the top ten of each fill the bulletin; the longest
  // names the board holds and an eight-digit figure take the most room a row can need.
  const std::string long_conference = "The Conference With The Longest Name Yet";
  ASSERT_EQ(long_conference.size(), 40u);
  std::vector<std::string> conferences = {long_conference}, users;
  for (int c = 2; c <= 12; ++c) conferences.push_back("Area " + std::to_string(c));
  for (int u = 1; u <= 12; ++u) users.push_back("User " + std::to_string(u));
  users[11] = "A Caller With Thirty Letters!!";
  board_.SetConferences(conferences);
  board_.SetUsers(users);
  for (int u = 1; u <= 12; ++u) {
    WriteTally("ZOTA" + std::to_string(u) + ".DAT", {{1, 0, 1'000'000}, {u % 11 + 2, 0, 10 * u}});
  }

  const std::string scratch = temp_.MakeDirectory("scratch");
  const std::string bulletin_file = scratch + "/BULLETIN.ANS";
  BinaryResult made = RunBinary(
      {ZOTA_REPORT_BINARY, {"--format", "ansi", "--dir", caller_dir_, "--output", bulletin_file}});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string bulletin = ReadNativeFile(bulletin_file);
  const std::vector<std::string> expected = ShownRows(bulletin);
  ASSERT_EQ(expected.size(), 23u);
  EXPECT_EQ(
      expected[2], " " + long_conference + " " + [] {
        std::string bar;
        for (int i = 0; i < 18; ++i) bar += "█";
        return bar;
      }() + " 12,000,000      12");
  EXPECT_EQ(expected[13].substr(0, 32), " A Caller With Thirty Letters!! ");

  WriteNativeFile(scratch + "/BULLETIN.UTF8", ForTheTerminal(bulletin));
  TmuxPane pane(scratch, "cat BULLETIN.UTF8", scratch);
  ASSERT_EQ(pane.WaitForExit(), 0);
  std::vector<std::string> rows = expected;
  rows.resize(TmuxPane::kRows);  // rows 24 and 25 stay empty: nothing wrapped
  EXPECT_TRUE(pane.WaitForScreen(rows)) << [&] {
    std::string shown;
    for (const std::string& row : pane.Rows()) shown += row + "\n";
    return shown;
  }();

  // The colours act on the characters they belong to (capture-pane leaves out trailing
  // blanks, coloured or not): the title on blue, the conference bars green, the figure white.
  std::vector<CellColour> title = ColoursOfRow(pane.RowWithColours(1));
  for (std::size_t column = 1; column <= expected[0].size(); ++column) {
    EXPECT_EQ(title[column - 1].background, 1) << column;
  }
  std::vector<CellColour> top = ColoursOfRow(pane.RowWithColours(3));
  EXPECT_EQ(top[1], (CellColour{7, -1}));
  for (int column = 43; column <= 60; ++column) EXPECT_EQ(top[column - 1], (CellColour{2, -1}));
  EXPECT_EQ(top[63], (CellColour{7, -1}));
}

}  // namespace
}  // namespace zota
