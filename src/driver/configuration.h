// ZOTA.CFG: the six items read once at start-up.
#ifndef ZOTA_DRIVER_CONFIGURATION_H_
#define ZOTA_DRIVER_CONFIGURATION_H_

#include <string>
#include <vector>

#include "context/run_context.h"

namespace zota {

constexpr std::string_view kConfigurationFile = "ZOTA.CFG";
// How many items ZOTA.CFG must hold; items after them are not read.
constexpr int kConfigurationItems = 6;

struct Configuration {
  std::string board_name;    // item 1: read and not used by `zota`
  double unused_number = 0;  // item 2: read and not used
  std::string report_file;
  std::string conference_directory;
  std::string last_read_directory;
  std::string user_directory;
};

// ZOTA.CFG as it was read, for the messages that name a setting: its name as formed, and its
// items as written (item 2 as the text its number was read from), as many as it holds up to
// six. Nothing read yet: an empty name.
struct ConfigurationFile {
  std::string name;
  std::vector<std::string> items;
};

// Reads ZOTA.CFG from the caller directory: Failure 53 (kFileNotFound) when it is missing, 62
// (kInputPastEndOfFile) when it holds fewer than six items.
Configuration ReadConfiguration(RunContext& context);
// The same, keeping in `file` what was read, also when the reading fails (as far as it got).
Configuration ReadConfiguration(RunContext& context, ConfigurationFile& file);

}  // namespace zota

#endif  // ZOTA_DRIVER_CONFIGURATION_H_
