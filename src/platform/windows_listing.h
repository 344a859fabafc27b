// Listing a directory on Windows by DOS wildcard patterns, in one pass (FindFirstFileExW).
#ifndef ZOTA_PLATFORM_WINDOWS_LISTING_H_
#define ZOTA_PLATFORM_WINDOWS_LISTING_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zota::windows {

// How a listing gives the names it found.
enum class Listed {
  kUpperCased,  // as ListMatches
  kAsStored,    // as ListEntries: as the directory spells each
};

// The ordinary files and links of `directory` matching any of `patterns`, in natural order.
// The patterns are matched here, by the DOS rules, not by the system's own wildcards (which
// also match a long name by its short one).
std::vector<std::string> ListDirectory(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links, Listed listed);

}  // namespace zota::windows

#endif  // ZOTA_PLATFORM_WINDOWS_LISTING_H_
