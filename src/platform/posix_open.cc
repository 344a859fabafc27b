/*
 * Turns the board's names into paths and open descriptors, asking the kernel for the name as
 * written before ResolveName searches for another spelling. The openers convert the name with
 * NativeName, try a plain open, and on ENOENT alone go on to the search. Failures carry the
 * caller's name, not the native path. CreateAfresh and RefuseLink take a finished path and do no
 * search.
 */
#include "platform/posix_open.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/name_resolution.h"
#include "platform/posix_errors.h"

namespace zota::posix {

int LinkFlags(Links links) { return links == Links::kRefuse ? O_NOFOLLOW : 0; }

std::string ExistingPath(const std::string& native, const std::string& name) {
  ResolvedName resolved = ResolveName(native, Spellings::kAll, name);
  if (resolved.lookup == Lookup::kFound) return resolved.path;
  throw Failure(resolved.lookup == Lookup::kFileMissing ? kFileNotFound : kPathNotFound, name);
}

std::string ExistingEntry(const std::string& native, const std::string& name) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as present; the
  // search, which uses stat, would call it missing.
  if (lstat(native.c_str(), &st) == 0) return native;
  if (errno != ENOENT) Fail(errno, name);
  return ExistingPath(native, name);
}

std::string TargetPath(const std::string& native, Spellings spellings, const std::string& name) {
  ResolvedName resolved = ResolveName(native, spellings, name);
  // A missing file is no failure here: with DATA on disk, "data/New.txt" comes back as
  // "DATA/New.txt", ready to be created.
  if (resolved.lookup == Lookup::kDirectoryMissing) throw Failure(kPathNotFound, name);
  return resolved.path;
}

Descriptor OpenExisting(const std::string& name, int flags) {
  std::string native = NativeName(name);
  int fd = open(native.c_str(), flags | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) fd = open(ExistingPath(native, name).c_str(), flags | O_CLOEXEC);
  if (fd < 0) FailOpen(errno, flags, name);
  return Descriptor(fd);
}

Descriptor OpenTarget(const std::string& name, int flags, Spellings spellings) {
  std::string native = NativeName(name);
  // Without O_CREAT a miss shows as ENOENT, which is what starts the search.
  int fd = open(native.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(TargetPath(native, spellings, name).c_str(), flags | O_CLOEXEC, 0666);
  }
  if (fd < 0) FailOpen(errno, flags, name);
  return Descriptor(fd);
}

int CreateAfresh(const std::string& path, const std::string& name) {
  // Two runs at it at once may each find the other's file there, over and over while both are
  // on the processor: one that keeps losing lets the other finish first.
  constexpr int kAttempts = 10000;
  constexpr int kAttemptsBeforeYielding = 8;
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt >= kAttemptsBeforeYielding) sched_yield();
    if (unlink(path.c_str()) != 0 && errno != ENOENT) Fail(errno, name);
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // EEXIST means another file appeared after the unlink, so both steps are repeated; any other
    // error ends the loop with errno left for the caller.
    if (fd >= 0 || errno != EEXIST) break;
  }
  return fd;
}

void RefuseLink(const std::string& path, const std::string& name) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) throw LinkRefused(name);
}

Descriptor OpenDirectory(const std::string& directory) {
  std::string native = NativeName(directory);
  int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    ResolvedName resolved = ResolveName(native, Spellings::kAll, directory);
    if (resolved.lookup != Lookup::kFound) throw Failure(kPathNotFound, directory);
    fd = open(resolved.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  // ENOENT can remain only when the directory went away between the search and the second open.
  if (fd < 0) Fail(errno == ENOENT ? ENOTDIR : errno, directory);
  return Descriptor(fd);
}

std::string DirectoryOf(const std::string& name) {
  std::size_t separator = name.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  // The separator itself is kept for a name directly under the root: "/a" gives "/", where cutting
  // it off would leave an empty name.
  if (separator == 0) return name.substr(0, 1);
  return name.substr(0, separator);
}

void SyncDirectory(const std::string& directory) {
  Descriptor fd = OpenDirectory(directory);
  // A file system that cannot sync a directory (EINVAL) keeps its entries another way.
  if (fsync(fd.get()) != 0 && errno != EINVAL) Fail(errno, directory);
}

}  // namespace zota::posix
