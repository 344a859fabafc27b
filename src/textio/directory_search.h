// The caller directory and the search for files by a wildcard pattern.
#ifndef ZOTA_TEXTIO_DIRECTORY_SEARCH_H_
#define ZOTA_TEXTIO_DIRECTORY_SEARCH_H_

#include <string>
#include <string_view>

#include "context/run_context.h"

namespace zota {

// The full path of the caller directory.
std::string CurrentDirectoryPath(const RunContext& context);

// The first name in the caller directory matching the pattern (upper case, in the listing's
// order), or the empty text when nothing matches.
std::string FindFirstFile(RunContext& context, std::string_view pattern);

}  // namespace zota

#endif  // ZOTA_TEXTIO_DIRECTORY_SEARCH_H_
