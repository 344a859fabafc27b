// ZOTA.CFG: the six items read once at start-up.
#ifndef ZOTA_DRIVER_CONFIGURATION_H_
#define ZOTA_DRIVER_CONFIGURATION_H_

#include <string>

#include "context/run_context.h"

namespace zota {

constexpr std::string_view kConfigurationFile = "ZOTA.CFG";

struct Configuration {
  std::string board_name;    // item 1: read and not used by `zota`
  double unused_number = 0;  // item 2: read and not used
  std::string report_file;
  std::string conference_directory;
  std::string last_read_directory;
  std::string user_directory;
};

// Reads ZOTA.CFG from the caller directory: Failure 53 (kFileNotFound) when it is missing, 62
// (kInputPastEndOfFile) when it holds fewer than six items.
Configuration ReadConfiguration(RunContext& context);

}  // namespace zota

#endif  // ZOTA_DRIVER_CONFIGURATION_H_
