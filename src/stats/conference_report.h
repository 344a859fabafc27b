// The conference report on the screen, run on into the user report.
#ifndef ZOTA_STATS_CONFERENCE_REPORT_H_
#define ZOTA_STATS_CONFERENCE_REPORT_H_

#include <string>

#include "context/run_context.h"
#include "stats/conference_tables.h"

namespace zota {

// The period line on row 2, the heading on row 3 and, in the text window of rows 4 to 21, one
// row per conference with messages read, paged; then a key wait and the user report. Returns
// with the window still rows 4 to 21 and colour 7 on 0.
void ShowConferenceReport(RunContext& context, const std::string& conference_directory,
                          const std::string& user_directory, const ConferenceTables& tables);

}  // namespace zota

#endif  // ZOTA_STATS_CONFERENCE_REPORT_H_
