#include "calls/log_off_tally.h"

namespace zota {

// Not built yet.
int RunLogOffTally(RunContext&, std::string_view, const std::string&, const std::string&) { return 0; }

}  // namespace zota
