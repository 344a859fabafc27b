// The history as one JSON document, for other programs.
#ifndef ZOTA_REPORT_HISTORY_JSON_H_
#define ZOTA_REPORT_HISTORY_JSON_H_

#include <optional>
#include <string>

#include "report/history_figures.h"
#include "report/report_options.h"

namespace zota {

// {"board", "periods": [{"start", "end", "running", "conferences": [{"number", "name",
// "messages_read", "readers"}], "users": [{"number", "name", "messages_read"}]}]}, the periods
// oldest first, `top` rows of each list (0: all), most read first; times "YYYY-MM-DD HH:MM:SS",
// names in UTF-8, indented by two, ending with a line end. `only` keeps one of the two lists.
std::string WriteHistoryJson(const History& history, int top,
                             std::optional<ReportTable> only = std::nullopt);

}  // namespace zota

#endif  // ZOTA_REPORT_HISTORY_JSON_H_
