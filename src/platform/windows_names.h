// Names between the board's bytes (code page 437) and the UTF-16 of the Win32 calls: drive
// letters, UNC paths, "\" and "/" taken as they stand.
#ifndef ZOTA_PLATFORM_WINDOWS_NAMES_H_
#define ZOTA_PLATFORM_WINDOWS_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace zota::windows {

// The name as the Win32 calls take it: each byte its code page 437 character, "/" turned into
// "\", repeated separators counted as one (but for the two that open a UNC path), a trailing
// separator dropped (but for a root's). A path too long for the plain form gets the "\\?\" one.
// Failure 64 (kBadFileName) naming `name` for an empty name or one holding a NUL byte.
std::wstring WideName(const std::string& name);

// The bytes of a name the system gives in UTF-16; nullopt when a character has no code page 437
// byte (no name the board forms can be that one).
std::optional<std::string> NarrowName(std::wstring_view wide);

// The directory part of a name as formed ("dir\\name" gives "dir"); "." for a bare name.
std::string DirectoryOf(const std::string& name);

}  // namespace zota::windows

#endif  // ZOTA_PLATFORM_WINDOWS_NAMES_H_
