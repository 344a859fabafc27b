// The text report: the statistics of both screen reports appended to the report file.
#ifndef ZOTA_STATS_TEXT_REPORT_H_
#define ZOTA_STATS_TEXT_REPORT_H_

#include <string>

#include "context/run_context.h"
#include "stats/conference_tables.h"

namespace zota {

// Appends one complete report to `report_file` (its name used unchanged; created when
// missing), between "Preparing report...Please stand-by." and "DONE!" on the screen. A failure
// leaves the lines written before it in the file.
void WriteTextReport(RunContext& context, const std::string& conference_directory,
                     const std::string& user_directory, const std::string& report_file,
                     const ConferenceTables& tables);

}  // namespace zota

#endif  // ZOTA_STATS_TEXT_REPORT_H_
