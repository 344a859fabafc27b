// The figures as one JSON document, for other programs.
#ifndef ZOTA_REPORT_JSON_REPORT_H_
#define ZOTA_REPORT_JSON_REPORT_H_

#include <optional>
#include <string>

#include "report/report_figures.h"
#include "report/report_options.h"

namespace zota {

// {"board", "period": {"start", "end"} as ISO 8601 dates, "conferences": [{"number", "name",
// "messages_read", "readers"}], "users": [{"number", "name", "messages_read"}], "totals":
// {"messages_read", "readers"}}, names in UTF-8, indented by two, ending with a line end. With
// `table`, the other list's key is left out.
std::string WriteJsonReport(const ReportFigures& figures, std::optional<ReportTable> table);

}  // namespace zota

#endif  // ZOTA_REPORT_JSON_REPORT_H_
