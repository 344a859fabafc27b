// The line a failure report adds when the name in its failure line came from ZOTA.CFG (or lies
// in a caller directory on a read-only mount): which setting gave the name, and the likely
// cause where it can be told.
#ifndef ZOTA_DRIVER_SETTING_HINT_H_
#define ZOTA_DRIVER_SETTING_HINT_H_

#include <optional>
#include <string>
#include <string_view>

#include "driver/configuration.h"
#include "platform/failure.h"

namespace zota {

struct SettingHint {
  // `ZOTA.CFG item 4 (the conference directory) is "C:\BBS\CONF".`
  std::string setting;
  // The likely cause, or empty when none can be told.
  std::string cause;

  // The setting and the cause on one line, as standard error gets it.
  std::string Line() const { return cause.empty() ? setting : setting + " " + cause; }
};

// The hint for a failure, given ZOTA.CFG as far as it was read and the caller directory;
// nullopt when the failure's name came from neither.
std::optional<SettingHint> FindSettingHint(const Failure& failure, const ConfigurationFile& file,
                                           std::string_view caller_directory);

}  // namespace zota

#endif  // ZOTA_DRIVER_SETTING_HINT_H_
