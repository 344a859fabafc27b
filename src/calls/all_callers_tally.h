// The all-callers tally (/ALL): every tally file brought up to date at once.
#ifndef ZOTA_CALLS_ALL_CALLERS_TALLY_H_
#define ZOTA_CALLS_ALL_CALLERS_TALLY_H_

#include <string>

#include "context/run_context.h"

namespace zota {

// Rewrites every tally file from the last-read files. A board with conferences (SFMCONF.DAT in
// the conference directory) whose last-read directory holds none of their last-read files ends
// with Failure 53 before anything changes.
int RunAllCallersTally(RunContext& context, const std::string& conference_directory,
                       const std::string& last_read_directory);

}  // namespace zota

#endif  // ZOTA_CALLS_ALL_CALLERS_TALLY_H_
