// Finding names formed the DOS way ("\" separators, any letter case) on a case-sensitive POSIX
// file system.
#ifndef ZOTA_PLATFORM_NAME_RESOLUTION_H_
#define ZOTA_PLATFORM_NAME_RESOLUTION_H_

#include <string>

#include "platform/file_system.h"

namespace zota {

// The name in native form: "\" and "/" both become "/", repeated separators count as one, and
// a trailing separator is dropped. Failure 64 (kBadFileName) for an empty name or one holding a NUL
// byte; `name` is given for that failure.
std::string NativeName(const std::string& name);

enum class Lookup { kFound, kFileMissing, kDirectoryMissing };

struct ResolvedName {
  // kFound: the path of the file found. kFileMissing: the directory found, "/" and the last
  // component as written, which is the name a new file takes. kDirectoryMissing: no use.
  std::string path;
  Lookup lookup = Lookup::kFound;
};

// On POSIX (posix_name_resolution.cc), where the file system tells letter cases apart: looks
// `native` (from NativeName) up component by component: each as written, else in upper
// case, else in lower case, else (directories always, the last component with kAll) the entry
// of its directory that equals it ignoring case, the first in natural order of several. The
// directory part is first tried as written, so a name whose directory exists costs no lookup
// of the directories above. Raises a Failure naming `name` when a directory cannot be searched
// for another reason than its absence.
ResolvedName ResolveName(const std::string& native, Spellings spellings, const std::string& name);

}  // namespace zota

#endif  // ZOTA_PLATFORM_NAME_RESOLUTION_H_
