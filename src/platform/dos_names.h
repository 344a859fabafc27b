// DOS file-name rules: wildcard matching and the order in which directory searches list names.
#ifndef ZOTA_PLATFORM_DOS_NAMES_H_
#define ZOTA_PLATFORM_DOS_NAMES_H_

#include <string>
#include <string_view>

namespace zota {

// True when `name` matches the wildcard `pattern` by the DOS rules: "*" and "?", the name and
// the extension (after the last ".") matched separately, letters compared case-insensitively.
// Names longer than 8.3 are matched the same way.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// Ascending order of names, case-insensitive, with runs of digits compared as numbers
// (ZOTA2.DAT before ZOTA10.DAT).
bool NaturalLess(std::string_view a, std::string_view b);

std::string ToUpperAscii(std::string_view text);

}  // namespace zota

#endif  // ZOTA_PLATFORM_DOS_NAMES_H_
