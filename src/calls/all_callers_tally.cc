#include "calls/all_callers_tally.h"

namespace zota {

// Not built yet.
int RunAllCallersTally(RunContext&, const std::string&) { return 0; }

}  // namespace zota
