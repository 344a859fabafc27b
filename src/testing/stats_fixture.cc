/*
 * Writes the files and board lists that a statistics run reads, runs the program on them, and
 * builds the rows a test expects to see. The constructor already writes a reset date, so a test
 * sets up tallies and lists, calls RunStats, then looks at Report or at the screens that keys_
 * copied during the run.
 */
#include "testing/stats_fixture.h"

#include <cstdio>

#include "driver/program.h"

namespace zota {

StatsFixture::StatsFixture()
    : keys_(screen_), stats_context_{files_, screen_, keys_, clock_, threads_, caller_dir_} {
  WriteResetDate(35040.5);  // 7 Dec 95, noon
}

int StatsFixture::RunStats(const std::string& command_tail) {
  return RunProgram(stats_context_, command_tail);
}

void StatsFixture::WriteResetDate(double date_number) {
  char text[64];
  // 35040.5 is written as " 35040.5 " and CR LF.
  std::snprintf(text, sizeof text, " %.10g \r\n", date_number);
  WriteOwn("ZOTADATE", text);
}

void StatsFixture::WriteTally(const std::string& name, const std::vector<Line>& lines) {
  std::string content;
  for (const Line& line : lines) {
    content += std::to_string(line.conference) + ":";
    // A minus sign takes the place of the leading blank: {1, 0, 5} gives "1: 0 ; 5 " and {1, -2,
    // 5} gives "1:-2 ; 5 ".
    content += (line.start < 0 ? "" : " ") + std::to_string(line.start) + " ;";
    content += (line.current < 0 ? "" : " ") + std::to_string(line.current) + " \r\n";
  }
  WriteOwn(name, content);
}

void StatsFixture::ListConferences(int n) {
  std::vector<std::string> names;
  std::vector<Line> lines;
  for (int c = 1; c <= n; ++c) {
    names.push_back("Conference " + std::to_string(c));
    // Starting at 100 makes the difference, not the current value, equal c.
    lines.push_back({c, 100, 100 + c});
  }
  board_.SetConferences(names);
  board_.SetUsers({"Alice"});
  WriteTally("ZOTA1.DAT", lines);
}

void StatsFixture::ListUsers(int n) {
  std::vector<std::string> names;
  for (int u = 1; u <= n; ++u) {
    names.push_back("User " + std::to_string(u));
    // User u's tally goes in the file numbered u, matching the user's place in the list.
    WriteTally("ZOTA" + std::to_string(u) + ".DAT", {{1, 0, u}});
  }
  board_.SetUsers(names);
  board_.SetConferences({"General"});
}

std::string StatsFixture::Report() const {
  return NativeFileExists(report_path_) ? ReadNativeFile(report_path_) : std::string();
}

std::vector<std::string> StatsFixture::ScreenRows(const Screen& screen, int first, int last) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) rows.push_back(screen.TrimmedRow(row));
  return rows;
}

const Screen& StatsFixture::At(std::size_t key) const { return keys_.screens().at(key); }

std::string PadTo(std::string text, int column) {
  // Column 12 means padding to 11 characters; text already that long is left whole, so what
  // follows it moves right.
  if (static_cast<int>(text.size()) < column - 1) text.resize(column - 1, ' ');
  return text;
}

std::string ConferenceRow(int c, const std::string& name, const std::string& read,
                          const std::string& users) {
  std::string row = PadTo("  # " + std::to_string(c), 12) + name;
  return PadTo(PadTo(row, 55) + read, 67) + users;
}

std::string UserHeading() { return PadTo(PadTo("", 19) + "Users Name", 48) + "Total Msg Read"; }

std::string UserRow(const std::string& name, const std::string& total) {
  return PadTo(PadTo("", 19) + name, 53) + total;
}

std::string End() { return PadTo("", 35) + "-= END =-"; }

}  // namespace zota
