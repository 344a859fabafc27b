// Opening files by the board's names on POSIX: each name tried as written first, another
// spelling looked for only when that is not there, and the link policy of the call kept.
#ifndef ZOTA_PLATFORM_POSIX_OPEN_H_
#define ZOTA_PLATFORM_POSIX_OPEN_H_

#include <string>

#include "platform/file_system.h"
#include "platform/posix_io.h"

namespace zota::posix {

// The open flag that keeps the link policy: O_NOFOLLOW where a link is refused.
int LinkFlags(Links links);

// The path of a file that must exist, `native` (from NativeName) found in any spelling; Failure
// 53 or 76 naming `name` when it does not.
std::string ExistingPath(const std::string& native, const std::string& name);
// As ExistingPath, trying the name as written first: one lstat when it is there.
std::string ExistingEntry(const std::string& native, const std::string& name);
// The path a file is written to: the existing file of that name (in the spellings given), else
// the name as formed in its directory. Failure 76 when the directory is missing.
std::string TargetPath(const std::string& native, Spellings spellings, const std::string& name);

// Opens an existing file with `flags` (O_CLOEXEC added); Failure 53 or 76 when it is missing.
Descriptor OpenExisting(const std::string& name, int flags);
// Opens with O_CREAT in `flags`. The name as written is tried without creating first, so that a
// file existing in another letter case (as `spellings` allows) is used rather than doubled.
Descriptor OpenTarget(const std::string& name, int flags, Spellings spellings);
// Removes what stands at `path` and creates the file there exclusively; -1 with errno set when
// the open fails. Another run may make the same file in between (two log-ons on two nodes write
// ZOTA.WHO at once): its file is removed in turn, and the later of the two is the one that stays.
int CreateAfresh(const std::string& path, const std::string& name);
// Raises LinkRefused naming `name` when a symbolic link stands at `path`. Whatever else is
// there, or nothing, is for the call that follows to find.
void RefuseLink(const std::string& path, const std::string& name);

// Opens a directory for reading, found as a directory item is found.
Descriptor OpenDirectory(const std::string& directory);
// The directory part of a name as formed ("dir\\name" gives "dir"); "." for a bare name.
std::string DirectoryOf(const std::string& name);
// FileSystem::SyncDirectory.
void SyncDirectory(const std::string& directory);

}  // namespace zota::posix

#endif  // ZOTA_PLATFORM_POSIX_OPEN_H_
