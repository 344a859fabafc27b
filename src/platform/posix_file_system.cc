#include "platform/posix_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/name_resolution.h"
#include "platform/posix_append.h"
#include "platform/posix_attributes.h"
#include "platform/posix_errors.h"
#include "platform/posix_io.h"
#include "platform/posix_listing.h"
#include "platform/posix_lock.h"
#include "platform/posix_mapped_records.h"
#include "platform/posix_open.h"
#include "platform/posix_writable_file.h"

namespace zota {

using posix::Descriptor;
using posix::Fail;

FileRead PosixFileSystem::ReadFileInto(const std::string& name, Links links, std::string& buffer) {
  Descriptor fd = posix::OpenExisting(name, O_RDONLY | posix::LinkFlags(links));
  const struct stat st = posix::CheckFile(fd, name);
  // One byte more than the size asked for, so that a regular file that gives fewer is known to
  // be read to its end, and one that grew meanwhile is read on; into the bytes the buffer
  // already has, so that it is grown only for a file larger than every one before.
  const std::size_t wanted = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
  if (buffer.size() < wanted) buffer.resize(std::max(wanted, buffer.size() * 2));
  const posix::ShortRead short_read =
      S_ISREG(st.st_mode) ? posix::ShortRead::kEnds : posix::ShortRead::kReadOn;
  std::size_t size = 0;
  for (;;) {
    const std::size_t room = buffer.size() - size;
    const std::size_t got =
        posix::ReadUpTo(fd.get(), buffer.data() + size, room, posix::kAtOffset, short_read, name);
    size += got;
    if (got < room) break;
    buffer.resize(buffer.size() * 2);
  }
  return {size, posix::AttributesOf(st)};
}

std::unique_ptr<WritableFile> PosixFileSystem::CreateFile(const std::string& name) {
  Descriptor fd =
      posix::OpenTarget(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, Spellings::kCommon);
  return std::make_unique<PosixWritableFile>(std::move(fd), name, threads_);
}

std::unique_ptr<WritableFile> PosixFileSystem::CreateNewFile(const std::string& name) {
  std::string native = NativeName(name);
  // Nothing stands at the name as a rule: the exclusive open comes first, and only what it
  // finds there is removed.
  int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) fd = posix::CreateAfresh(native, name);
  if (fd < 0 && errno == ENOENT) {
    fd = posix::CreateAfresh(posix::TargetPath(native, Spellings::kCommon, name), name);
  }
  if (fd < 0) Fail(errno, name);
  return std::make_unique<PosixWritableFile>(Descriptor(fd), name, threads_);
}

std::unique_ptr<WritableFile> PosixFileSystem::CreateReplacement(const std::string& name,
                                                                 const std::string& replaced) {
  // Looked at before CreateNewFile, which removes what stands at `name`: the two may be one.
  std::string native = NativeName(replaced);
  struct stat st;
  bool found = lstat(native.c_str(), &st) == 0;
  if (!found && errno == ENOENT) {
    ResolvedName resolved = ResolveName(native, Spellings::kCommon, replaced);
    found = resolved.lookup == Lookup::kFound && lstat(resolved.path.c_str(), &st) == 0;
  }
  // As the replacing would, and before anything is written.
  if (found && S_ISLNK(st.st_mode)) throw LinkRefused(replaced);
  std::unique_ptr<WritableFile> file = CreateNewFile(name);
  // A directory there is for the call that replaces it to refuse.
  if (!found || !S_ISREG(st.st_mode)) return file;
  try {
    file->TakeAttributes(posix::AttributesOf(st));
  } catch (const Failure&) {
    file.reset();
    try {
      Delete(name);
    } catch (const Failure&) {
      // The failure that stopped the creation is the one to report.
    }
    throw;
  }
  return file;
}

std::unique_ptr<WritableFile> PosixFileSystem::AppendFile(const std::string& name, Links links) {
  Descriptor fd =
      posix::OpenTarget(name, O_RDWR | O_CREAT | posix::LinkFlags(links), Spellings::kAll);
  struct stat st = posix::CheckFile(fd, name);
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    // The text after a Ctrl-Z is overwritten as far as the new text reaches, not cut off, as
    // DOS did it.
    off_t position = posix::AppendPosition(fd.get(), st.st_size, name);
    if (lseek(fd.get(), position, SEEK_SET) < 0) Fail(errno, name);
  }
  return std::make_unique<PosixWritableFile>(std::move(fd), name);
}

namespace {

// Opens a record file for reading; -1 when it is missing. A missing record file reads as empty
// and stays missing: never create another program's file.
int OpenRecordFile(const std::string& name, std::string* opened_path = nullptr) {
  std::string native = NativeName(name);
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    ResolvedName resolved = ResolveName(native, Spellings::kAll, name);
    if (resolved.lookup == Lookup::kFileMissing) return -1;
    if (resolved.lookup == Lookup::kDirectoryMissing) throw Failure(kPathNotFound, name);
    native = resolved.path;
    fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (opened_path != nullptr) *opened_path = native;
  if (fd < 0) Fail(errno, name);
  return fd;
}

}  // namespace

std::unique_ptr<RecordSource> PosixFileSystem::OpenRecords(const std::string& name,
                                                           std::uint64_t most) {
  std::string path;
  int raw_fd = OpenRecordFile(name, &path);
  if (raw_fd < 0) return std::make_unique<MappedRecords>();
  Descriptor fd(raw_fd);
  struct stat st = posix::CheckFile(fd, name);
  if (!S_ISREG(st.st_mode)) throw Failure(kPathFileAccessError, name);
  auto size = static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(st.st_size), most));
  if (size == 0) return std::make_unique<MappedRecords>();
  MappedRecords::GuardReads();
  // The descriptor is closed at once, so that many record files can be open together without
  // using up descriptors.
  void* data = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd.get(), 0);
  if (data == MAP_FAILED) Fail(errno, name);
  return std::make_unique<MappedRecords>(static_cast<const char*>(data), size, name, path);
}

std::size_t PosixFileSystem::ReadRecordsAt(const std::string& name, std::uint64_t offset,
                                           char* buffer, std::size_t n) {
  int raw_fd = OpenRecordFile(name);
  if (raw_fd < 0) return 0;
  Descriptor fd(raw_fd);
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - n) return 0;
  // A directory fails the read (EISDIR, 75) as it fails OpenRecords, without a stat first.
  return posix::ReadUpTo(fd.get(), buffer, n, static_cast<off_t>(offset), posix::ShortRead::kReadOn,
                         name);
}

namespace {

// An entry found by lstat at `path`: an ordinary file, or a link refused or followed to an
// ordinary file.
bool IsOrdinaryEntry(const struct stat& st, const std::string& path, const std::string& name,
                     Links links) {
  if (!S_ISLNK(st.st_mode)) return S_ISREG(st.st_mode);
  if (links == Links::kRefuse) throw LinkRefused(name);
  struct stat target;
  return stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
}

}  // namespace

bool PosixFileSystem::FileExists(const std::string& name, Spellings spellings, Links links) {
  std::string native = NativeName(name);
  struct stat st;
  if (lstat(native.c_str(), &st) == 0) return IsOrdinaryEntry(st, native, name, links);
  if (errno == ENOTDIR) return false;
  if (errno != ENOENT) Fail(errno, name);
  ResolvedName resolved = ResolveName(native, spellings, name);
  return resolved.lookup == Lookup::kFound && lstat(resolved.path.c_str(), &st) == 0 &&
         IsOrdinaryEntry(st, resolved.path, name, links);
}

namespace {

// A rename that never replaces `to`. Where the file system cannot refuse in the rename itself,
// a hard link can; where it has no hard links either, `to` is looked at just before.
void RenameNoReplace(const std::string& from_path, const std::string& to_path,
                     const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from_path.c_str(), AT_FDCWD, to_path.c_str(), RENAME_NOREPLACE) == 0) {
    return;
  }
  if (errno == EEXIST) Fail(errno, to);
  if (errno != EINVAL && errno != ENOSYS) Fail(errno, from);
  if (link(from_path.c_str(), to_path.c_str()) == 0) {
    if (unlink(from_path.c_str()) != 0) {
      int error = errno;
      unlink(to_path.c_str());
      Fail(error, from);
    }
    return;
  }
  if (errno == EEXIST) Fail(errno, to);
  if (errno != EPERM && errno != EOPNOTSUPP) Fail(errno, from);
  struct stat st;
  if (lstat(to_path.c_str(), &st) == 0) Fail(EEXIST, to);
  if (rename(from_path.c_str(), to_path.c_str()) != 0) Fail(errno, from);
}

// True when an entry stands at `native` just as written; LinkRefused when it is a symbolic
// link. False when the lstat cannot tell, which the full lookup then does.
bool IsEntryAsWritten(const std::string& native, const std::string& name) {
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) throw LinkRefused(name);
  return true;
}

// True when nothing stands beside `native` under its last component in upper or in lower case
// (where these differ from it as written), so that a lookup in the common spellings that does
// not find it as written makes it as written. False when something does or a probe cannot tell.
bool NoOtherCommonSpelling(const std::string& native) {
  std::size_t slash = native.rfind('/');
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string_view component = std::string_view(native).substr(start);
  if (component.empty()) return false;
  std::string lower(component);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  for (const std::string& spelling : {ToUpperAscii(component), lower}) {
    if (spelling == component) continue;
    std::string path = native.substr(0, start) + spelling;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 || errno != ENOENT) return false;
  }
  return true;
}

// The common case of Rename and Replace: both names as written and nothing at the new one yet,
// so that a rename that may not replace does the whole work with no look at either name first.
// False when it cannot tell or refuses (a file to replace, a link to refuse, a directory not
// there as written): the caller's full lookup then finds the same state and handles it.
bool RenamedAsWritten(const std::string& from_native, const std::string& from,
                      const std::string& to) {
  if (!IsEntryAsWritten(from_native, from)) return false;
  std::string to_native = NativeName(to);
  return NoOtherCommonSpelling(to_native) && renameat2(AT_FDCWD, from_native.c_str(), AT_FDCWD,
                                                       to_native.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  std::string from_native = NativeName(from);
  if (RenamedAsWritten(from_native, from, to)) return;
  std::string from_path = posix::ExistingEntry(from_native, from);
  posix::RefuseLink(from_path, from);
  std::string to_native = NativeName(to);
  struct stat st;
  if (lstat(to_native.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) throw LinkRefused(to);
    throw Failure(kFileAlreadyExists, to);
  }
  if (errno != ENOENT) Fail(errno, to);
  ResolvedName target = ResolveName(to_native, Spellings::kCommon, to);
  if (target.lookup == Lookup::kFound) {
    posix::RefuseLink(target.path, to);
    throw Failure(kFileAlreadyExists, to);
  }
  if (target.lookup == Lookup::kDirectoryMissing) throw Failure(kPathNotFound, to);
  RenameNoReplace(from_path, target.path, from, to);
}

void PosixFileSystem::Replace(const std::string& from, const std::string& to) {
  std::string from_native = NativeName(from);
  if (RenamedAsWritten(from_native, from, to)) return;
  std::string from_path = posix::ExistingEntry(from_native, from);
  posix::RefuseLink(from_path, from);
  std::string to_native = NativeName(to);
  struct stat st;
  std::string to_path = lstat(to_native.c_str(), &st) == 0
                            ? to_native
                            : posix::TargetPath(to_native, Spellings::kCommon, to);
  posix::RefuseLink(to_path, to);
  if (rename(from_path.c_str(), to_path.c_str()) != 0) Fail(errno, from);
}

void PosixFileSystem::Delete(const std::string& name) {
  std::string native = NativeName(name);
  if (unlink(native.c_str()) == 0) return;
  if (errno != ENOENT) Fail(errno, name);
  if (unlink(posix::ExistingPath(native, name).c_str()) != 0) Fail(errno, name);
}

std::vector<std::string> PosixFileSystem::ListMatches(const std::string& directory,
                                                      std::string_view pattern, Links links) {
  return posix::ListDirectory(directory, {pattern}, links, posix::Listed::kUpperCased);
}

std::vector<std::string> PosixFileSystem::ListEntries(
    const std::string& directory, std::initializer_list<std::string_view> patterns, Links links) {
  return posix::ListDirectory(directory, patterns, links, posix::Listed::kAsStored);
}

void PosixFileSystem::SyncDirectory(const std::string& directory) {
  posix::SyncDirectory(directory);
}

void PosixFileSystem::SyncFileSystem(const std::string& directory) {
  Descriptor fd = posix::OpenDirectory(directory);
  if (syncfs(fd.get()) != 0) Fail(errno, directory);
}

void PosixFileSystem::AppendWhole(const std::string& name, std::string_view text, Links links) {
  posix::AppendWhole(name, text, links);
}

std::unique_ptr<FileLock> PosixFileSystem::Lock(const std::string& name, LockMode mode,
                                                int timeout_ms) {
  return posix::LockStore(name, mode, timeout_ms);
}

std::unique_ptr<FileLock> PosixFileSystem::LockRange(const std::string& name, std::uint64_t first,
                                                     std::uint64_t count, int timeout_ms) {
  return posix::LockBytes(name, first, count, timeout_ms);
}

}  // namespace zota
