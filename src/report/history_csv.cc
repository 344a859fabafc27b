/*
 * Flattens the history into one CSV table. WriteHistoryCsv walks the periods in their stored order
 * and calls AppendRows once for each kind wanted, so a period's conferences come before its users.
 */
#include "report/history_csv.h"

#include <string_view>

#include "report/csv_report.h"
#include "report/report_figures.h"

namespace zota {

namespace {

void AppendRows(std::string& out, const HistoryPeriod& period, ReportTable kind, int top) {
  const bool conferences = kind == ReportTable::kConferences;
  for (const HistoryRow& row : FirstRows(period.Rows(kind), top)) {
    out += period.start + "," + period.end + "," + (period.running ? "yes" : "no") + "," +
           (conferences ? "conference" : "user") + "," + std::to_string(row.number) + ",";
    AppendCsvField(out, row.name);
    // The comma before readers is written for users too, so each row keeps the header's eight
    // columns.
    out += "," + FigureDigits(row.messages_read) + ",";
    if (conferences) out += FigureDigits(row.readers);
    out += kCsvLineEnd;
  }
}

}  // namespace

std::string WriteHistoryCsv(const History& history, int top, std::optional<ReportTable> only) {
  std::string out = "period start,period end,running,kind,number,name,messages read,readers";
  out += kCsvLineEnd;
  for (const HistoryPeriod& period : history.periods) {
    // An empty optional is unequal to any value, so without a filter both tests pass and both
    // kinds are written.
    if (only != ReportTable::kUsers) AppendRows(out, period, ReportTable::kConferences, top);
    if (only != ReportTable::kConferences) AppendRows(out, period, ReportTable::kUsers, top);
  }
  return out;
}

}  // namespace zota
