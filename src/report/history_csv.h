// The history as one long CSV table (RFC 4180): a row per period and conference or user.
#ifndef ZOTA_REPORT_HISTORY_CSV_H_
#define ZOTA_REPORT_HISTORY_CSV_H_

#include <optional>
#include <string>

#include "report/history_figures.h"
#include "report/report_options.h"

namespace zota {

// "period start,period end,running,kind,number,name,messages read,readers", then for each
// period, oldest first, its `top` conferences (0: all) and its `top` users, most read first:
// running "yes" or "no", kind "conference" or "user", readers empty for a user. `only` keeps
// one kind. CR LF line ends; names in UTF-8, quoted where they hold a comma or a double quote.
std::string WriteHistoryCsv(const History& history, int top,
                            std::optional<ReportTable> only = std::nullopt);

}  // namespace zota

#endif  // ZOTA_REPORT_HISTORY_CSV_H_
