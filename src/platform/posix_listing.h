// Listing a directory on POSIX by DOS wildcard patterns, in one pass.
#ifndef ZOTA_PLATFORM_POSIX_LISTING_H_
#define ZOTA_PLATFORM_POSIX_LISTING_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zota::posix {

// How a listing gives the names it found.
enum class Listed {
  kUpperCased,  // as ListMatches: upper-cased, a name spelled twice listed once
  kAsStored,    // as ListEntries: as the directory spells each, every spelling listed
};

// The ordinary files and links of `directory` matching any of `patterns`, in natural order.
std::vector<std::string> ListDirectory(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links, Listed listed);

}  // namespace zota::posix

#endif  // ZOTA_PLATFORM_POSIX_LISTING_H_
