// The figures as CSV (RFC 4180): one table, the conferences or the users, with a header row.
#ifndef ZOTA_REPORT_CSV_REPORT_H_
#define ZOTA_REPORT_CSV_REPORT_H_

#include <string>
#include <string_view>

#include "report/report_figures.h"
#include "report/report_options.h"

namespace zota {

// "conference,name,messages read,readers" or "user,name,messages read", then one row per kept
// conference or user. CR LF line ends; names in UTF-8, quoted where they hold a comma or a
// double quote (doubled inside).
std::string WriteCsvReport(const ReportFigures& figures, ReportTable table);

// The line end of every CSV row.
constexpr std::string_view kCsvLineEnd = "\r\n";
// Appends a CP437 name as one CSV field in UTF-8, quoted where it must be.
void AppendCsvField(std::string& out, std::string_view cp437_text);

}  // namespace zota

#endif  // ZOTA_REPORT_CSV_REPORT_H_
