// Setup (/S): the tally store made from the host's present state.
#ifndef ZOTA_MAINT_SETUP_H_
#define ZOTA_MAINT_SETUP_H_

#include <string>

#include "context/run_context.h"

namespace zota {

int SetupTallyFiles(RunContext& context, const std::string& conference_directory,
                    const std::string& last_read_directory);

}  // namespace zota

#endif  // ZOTA_MAINT_SETUP_H_
