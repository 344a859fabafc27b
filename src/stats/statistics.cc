#include "stats/statistics.h"

namespace zota {

// Not built yet.
int CollectStatistics(RunContext&, std::string_view, const std::string&, const std::string&, const std::string&, ConferenceTables&) { return 0; }

}  // namespace zota
