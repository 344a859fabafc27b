/*
 * Collects the matching files and links of a directory in one readdir pass. The name is tried as
 * converted first, and ResolveName is asked only when that path does not exist. Entries beginning
 * with a dot are passed over before the patterns are tried. What is kept is sorted at the end, and
 * upper-cased listings then lose their duplicates.
 */
#include "platform/posix_listing.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/name_resolution.h"
#include "platform/posix_errors.h"

namespace zota::posix {

namespace {

// The entry's own type saves a system call; some file systems give DT_UNKNOWN, and then the entry
// itself is examined, not its target.
bool IsLink(int dir_fd, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_LNK;
  struct stat st;
  return fstatat(dir_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// A link is taken as it stands, never for what it names: the stale working files it finds are
// removed by their names.
bool IsFileOrLink(int dir_fd, const dirent& entry) {
  if (entry.d_type == DT_REG || entry.d_type == DT_LNK) return true;
  if (entry.d_type != DT_UNKNOWN) return false;
  struct stat st;
  return fstatat(dir_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

}  // namespace

std::vector<std::string> ListDirectory(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links, Listed listed) {
  std::string native = NativeName(directory);
  DIR* dir = opendir(native.c_str());
  if (dir == nullptr && errno == ENOENT) {
    ResolvedName resolved = ResolveName(native, Spellings::kAll, directory);
    if (resolved.lookup != Lookup::kFound) throw Failure(kPathNotFound, directory);
    dir = opendir(resolved.path.c_str());
  }
  // ENOENT can only come from the second opendir here, after the lookup had found the name, so it
  // is reported as ENOTDIR.
  if (dir == nullptr) Fail(errno == ENOENT ? ENOTDIR : errno, directory);
  auto matches = [&](const char* name) {
    for (std::string_view pattern : patterns) {
      if (MatchesDosPattern(name, pattern)) return true;
    }
    return false;
  };
  const bool as_stored = listed == Listed::kAsStored;
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error, and only errno tells them apart. It is
  // cleared again after each entry because the calls in the body may set it.
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.' && matches(entry->d_name)) {
      if (links == Links::kRefuse && IsLink(dirfd(dir), *entry)) {
        // The entry belongs to the open stream, so its name is copied before closedir.
        std::string link = JoinName(directory, entry->d_name);
        closedir(dir);
        throw LinkRefused(link);
      }
      if (IsFileOrLink(dirfd(dir), *entry)) {
        names.push_back(as_stored ? std::string(entry->d_name) : ToUpperAscii(entry->d_name));
      }
    }
    errno = 0;
  }
  // Saved first, as closedir may change errno.
  int error = errno;
  closedir(dir);
  if (error != 0) Fail(error, directory);
  // unique drops only neighbours, so equal names must be brought together first.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // zota7.dat beside ZOTA7.DAT is one name to DOS.
  if (!as_stored) names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace zota::posix
