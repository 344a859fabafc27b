// The log-on snapshot (/I): notes the caller on line in ZOTA.WHO.
#ifndef ZOTA_CALLS_LOG_ON_SNAPSHOT_H_
#define ZOTA_CALLS_LOG_ON_SNAPSHOT_H_

#include <string>

#include "context/run_context.h"

namespace zota {

// Returns the exit code; failures are raised to the driver.
int TakeLogOnSnapshot(RunContext& context, const std::string& user_directory);

}  // namespace zota

#endif  // ZOTA_CALLS_LOG_ON_SNAPSHOT_H_
