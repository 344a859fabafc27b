// The all-callers tally (/ALL): every tally file brought up to date at once.
#ifndef ZOTA_CALLS_ALL_CALLERS_TALLY_H_
#define ZOTA_CALLS_ALL_CALLERS_TALLY_H_

#include <string>

#include "context/run_context.h"

namespace zota {

int RunAllCallersTally(RunContext& context, const std::string& last_read_directory);

}  // namespace zota

#endif  // ZOTA_CALLS_ALL_CALLERS_TALLY_H_
