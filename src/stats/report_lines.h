// What the screen reports and the report file share: the period, the listed conferences and
// the items of their headings and rows.
#ifndef ZOTA_STATS_REPORT_LINES_H_
#define ZOTA_STATS_REPORT_LINES_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "context/run_context.h"
#include "stats/conference_tables.h"
#include "textio/print_statement.h"

namespace zota {

// The counting period, both ends "dd mmm yy": from the date in ZOTADATE (Failure 53 (kFileNotFound)
// when it is missing, 62 (kInputPastEndOfFile) when it holds no number) to now.
struct StatisticsPeriod {
  std::string start;
  std::string end;
};
StatisticsPeriod ReadStatisticsPeriod(RunContext& context);

// Called with a listed conference's number and its name (blanks around it removed).
using ConferenceVisitor = std::function<void(int conference, std::string_view name)>;

// Visits the conferences 1 to the count of SFMCONF.DAT whose messages read are above 0, in
// order. Failure 9 (kSubscriptOutOfRange) on reaching a conference beyond the tables (after the
// rows before it), 76 (kPathNotFound) when the conference directory is missing.
void ForEachListedConference(RunContext& context, const std::string& conference_directory,
                             const ConferenceTables& tables, const ConferenceVisitor& visit);

// The lines' items, joined on: the caller ends the line (the screen first tabs to column 80).
void PrintPeriod(PrintTarget& target, const StatisticsPeriod& period);
void PrintConferenceHeading(PrintTarget& target);
void PrintUserHeading(PrintTarget& target);
// The rows, each with its line end.
void PrintConferenceRow(PrintTarget& target, int conference, std::string_view name,
                        const ConferenceTables& tables);
void PrintUserRow(PrintTarget& target, std::string_view user_name, std::int32_t total);

}  // namespace zota

#endif  // ZOTA_STATS_REPORT_LINES_H_
