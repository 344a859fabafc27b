// What a file written to replace another takes over from it, on POSIX: the permission bits, the
// owner and the group.
#ifndef ZOTA_PLATFORM_POSIX_ATTRIBUTES_H_
#define ZOTA_PLATFORM_POSIX_ATTRIBUTES_H_

#include <sys/stat.h>

#include <string>

#include "platform/file_system.h"

namespace zota::posix {

FileAttributes AttributesOf(const struct stat& st);

// Gives the file open on `fd`, made anew, the attributes of the file it replaces, as far as the
// run may give them (WritableFile::TakeAttributes); `name` is for a failure.
void GiveAttributes(int fd, const FileAttributes& attributes, const std::string& name);

}  // namespace zota::posix

#endif  // ZOTA_PLATFORM_POSIX_ATTRIBUTES_H_
