// The log-off tally (/O, /O<n>): brings one user's tally file up to date.
#ifndef ZOTA_CALLS_LOG_OFF_TALLY_H_
#define ZOTA_CALLS_LOG_OFF_TALLY_H_

#include <string>
#include <string_view>

#include "context/run_context.h"

namespace zota {

// `switch_rest` is the switch from its third character on (the optional user number). Returns
// the exit code; unhandled failures are raised to the driver.
int RunLogOffTally(RunContext& context, std::string_view switch_rest,
                   const std::string& conference_directory, const std::string& last_read_directory);

}  // namespace zota

#endif  // ZOTA_CALLS_LOG_OFF_TALLY_H_
