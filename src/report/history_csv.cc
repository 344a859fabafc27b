#include "report/history_csv.h"

#include <string_view>

#include "console/cp437.h"
#include "report/report_figures.h"

namespace zota {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The glyphs of CP437 hold no CR or LF, so only a comma and a double quote need the quotes.
void AppendField(std::string& out, std::string_view cp437_text) {
  const std::string text = Utf8FromCp437(cp437_text);
  if (text.find_first_of(",\"") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRows(std::string& out, const HistoryPeriod& period, ReportTable kind, int top) {
  const bool conferences = kind == ReportTable::kConferences;
  for (const HistoryRow& row : FirstRows(period.Rows(kind), top)) {
    out += period.start + "," + period.end + "," + (period.running ? "yes" : "no") + "," +
           (conferences ? "conference" : "user") + "," + std::to_string(row.number) + ",";
    AppendField(out, row.name);
    out += "," + FigureDigits(row.messages_read) + ",";
    if (conferences) out += FigureDigits(row.readers);
    out += kLineEnd;
  }
}

}  // namespace

std::string WriteHistoryCsv(const History& history, int top, std::optional<ReportTable> only) {
  std::string out = "period start,period end,running,kind,number,name,messages read,readers";
  out += kLineEnd;
  for (const HistoryPeriod& period : history.periods) {
    if (only != ReportTable::kUsers) AppendRows(out, period, ReportTable::kConferences, top);
    if (only != ReportTable::kConferences) AppendRows(out, period, ReportTable::kUsers, top);
  }
  return out;
}

}  // namespace zota
