// The statistics operation (/C[x]): the collection, then the reports the display level asks for.
#ifndef ZOTA_STATS_STATISTICS_H_
#define ZOTA_STATS_STATISTICS_H_

#include <string>
#include <string_view>

#include "context/run_context.h"
#include "stats/conference_tables.h"

namespace zota {

// `switch_rest` is the switch from its third character on (the optional display level).
int CollectStatistics(RunContext& context, std::string_view switch_rest,
                      const std::string& conference_directory, const std::string& user_directory,
                      const std::string& report_file, ConferenceTables& tables);

}  // namespace zota

#endif  // ZOTA_STATS_STATISTICS_H_
