#include "testing/stats_fixture.h"

#include <cstdio>

#include "driver/program.h"

namespace zota {

StatsFixture::StatsFixture()
    : keys_(screen_), stats_context_{files_, screen_, keys_, clock_, caller_dir_} {
  WriteResetDate(35040.5);  // 7 Dec 95, noon
}

int StatsFixture::RunStats(const std::string& command_tail) {
  return RunProgram(stats_context_, command_tail);
}

void StatsFixture::WriteResetDate(double date_number) {
  char text[64];
  std::snprintf(text, sizeof text, " %.10g \r\n", date_number);
  WriteOwn("ZOTADATE", text);
}

void StatsFixture::WriteTally(const std::string& name, const std::vector<Line>& lines) {
  std::string content;
  for (const Line& line : lines) {
    content += std::to_string(line.conference) + ":";
    content += (line.start < 0 ? "" : " ") + std::to_string(line.start) + " ;";
    content += (line.current < 0 ? "" : " ") + std::to_string(line.current) + " \r\n";
  }
  WriteOwn(name, content);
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
  if (static_cast<int>(text.size()) < column - 1) text.resize(column - 1, ' ');
  return text;
}

}  // namespace zota
