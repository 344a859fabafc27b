#include "platform/posix_attributes.h"

#include <errno.h>
#include <unistd.h>

#include "platform/posix_errors.h"

namespace zota::posix {

FileAttributes AttributesOf(const struct stat& st) {
  return {static_cast<std::uint32_t>(st.st_mode & 0777), st.st_uid, st.st_gid};
}

// Owner and group go first, as a change of owner may clear mode bits, and only where they differ
// from the run's, which the new file has already. A run that may not give the owner (one not run
// as root) may still give the group (one of its own); what it may not give stays the run's own.
void GiveAttributes(int fd, const FileAttributes& attributes, const std::string& name) {
  if (attributes.owner != geteuid() || attributes.group != getegid()) {
    if (fchown(fd, attributes.owner, attributes.group) != 0 && attributes.group != getegid()) {
      (void)fchown(fd, static_cast<uid_t>(-1), attributes.group);
    }
  }
  // A file system without modes (FAT refuses a change it cannot keep) has nothing to keep.
  if (fchmod(fd, static_cast<mode_t>(attributes.mode)) != 0 && errno != EPERM &&
      errno != EOPNOTSUPP) {
    Fail(errno, name);
  }
}

}  // namespace zota::posix
