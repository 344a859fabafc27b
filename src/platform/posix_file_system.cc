#include "platform/posix_file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

#include "platform/dos_names.h"
#include "platform/end_of_file_mark.h"
#include "platform/failure.h"
#include "platform/mapped_records.h"
#include "platform/name_resolution.h"
#include "platform/threads.h"

namespace zota {
namespace {

constexpr std::size_t kWriteBufferSize = std::size_t{64} * 1024;
constexpr auto kLockPollInterval = std::chrono::milliseconds(5);

[[noreturn]] void Fail(int error, const std::string& name) {
  if (error == EROFS) throw Failure::ReadOnlyFileSystem(name);
  throw Failure(FailureCodeForErrno(error), name);
}

// An open that failed. Under O_NOFOLLOW, ELOOP is a symbolic link where the file should be.
[[noreturn]] void FailOpen(int error, int flags, const std::string& name) {
  if (error == ELOOP && (flags & O_NOFOLLOW) != 0) throw LinkRefused(name);
  Fail(error, name);
}

// Raises LinkRefused when a symbolic link stands at `path`. Whatever else is there, or nothing,
// is for the call that follows to find.
void RefuseLink(const std::string& path, const std::string& name) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) throw LinkRefused(name);
}

// An open descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The path of a file that must exist; Failure 53 or 76 when it does not.
std::string ExistingPath(const std::string& native, const std::string& name) {
  ResolvedName resolved = ResolveName(native, Spellings::kAll, name);
  if (resolved.lookup == Lookup::kFound) return resolved.path;
  throw Failure(resolved.lookup == Lookup::kFileMissing ? kFileNotFound : kPathNotFound, name);
}

// As ExistingPath, trying the name as written first: one lstat when it is there.
std::string ExistingEntry(const std::string& native, const std::string& name) {
  struct stat st;
  if (lstat(native.c_str(), &st) == 0) return native;
  if (errno != ENOENT) Fail(errno, name);
  return ExistingPath(native, name);
}

// The path a file is written to: the existing file of that name (in the spellings given), else
// the name as formed in its directory. Failure 76 when the directory is missing.
std::string TargetPath(const std::string& native, Spellings spellings, const std::string& name) {
  ResolvedName resolved = ResolveName(native, spellings, name);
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

// Opens with O_CREAT in `flags`. The name as written is tried without creating first, so that a
// file existing in another letter case (as `spellings` allows) is used rather than doubled.
Descriptor OpenTarget(const std::string& name, int flags, Spellings spellings) {
  std::string native = NativeName(name);
  int fd = open(native.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(TargetPath(native, spellings, name).c_str(), flags | O_CLOEXEC, 0666);
  }
  if (fd < 0) FailOpen(errno, flags, name);
  return Descriptor(fd);
}

// Raises 75 when the descriptor is a directory: one stands where the file should be.
struct stat CheckFile(const Descriptor& fd, const std::string& name) {
  struct stat st;
  if (fstat(fd.get(), &st) != 0) Fail(errno, name);
  if (S_ISDIR(st.st_mode)) throw Failure(kPathFileAccessError, name);
  return st;
}

FileAttributes AttributesOf(const struct stat& st) {
  return {static_cast<std::uint32_t>(st.st_mode & 0777), st.st_uid, st.st_gid};
}

// Gives a file made anew the attributes of the file it replaces. Owner and group go first, as a
// change of owner may clear mode bits, and only where they differ from the run's, which the new
// file has already. A run that may not give the owner (one not run as root) may still give the
// group (one of its own); what it may not give stays the run's own.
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

class PosixWritableFile : public WritableFile {
 public:
  // With `threads`, the write-back of StartWriteBack is started on their background thread.
  PosixWritableFile(Descriptor fd, std::string name, Threads* threads = nullptr)
      : fd_(fd.Release()), name_(std::move(name)), threads_(threads) {
    buffer_.reserve(kWriteBufferSize);
  }
  ~PosixWritableFile() override {
    try {
      Close();
    } catch (const Failure&) {
      // A destructor must not throw; a caller that cares about the outcome calls Close.
    }
  }

  void Append(std::string_view data) override {
    if (fd_ < 0) throw Failure(kBadFileNameOrNumber, name_);
    if (!data.empty()) synced_ = false;
    // A file's content given whole goes straight to the file, without a copy on the way.
    if (buffer_.empty() && data.size() >= kWriteBufferSize / 16) {
      WriteAllTo(fd_, data);
      return;
    }
    if (buffer_.size() + data.size() > kWriteBufferSize) {
      Flush();
      if (data.size() >= kWriteBufferSize) {
        WriteAllTo(fd_, data);
        return;
      }
    }
    buffer_.append(data);
  }

  void Sync() override {
    if (fd_ < 0) return;
    Flush();
    // Devices and pipes cannot be synced (EINVAL); there is nothing to make durable there.
    if (fsync(fd_) == 0) {
      synced_ = true;
    } else if (errno != EINVAL) {
      Fail(errno, name_);
    }
  }

  void StartWriteBack() override {
    if (fd_ < 0) return;
    Flush();
    // Only a hint: an error here would show again in the sync that makes the file durable.
    // Asking costs the asker the work of sending the pages to the disk, which the background
    // thread takes off the run's; a descriptor of its own keeps the file's turn there when the
    // run closes it.
    if (threads_ != nullptr) {
      const int own = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
      if (own >= 0) {
        if (threads_->Schedule([own] {
              sync_file_range(own, 0, 0, SYNC_FILE_RANGE_WRITE);
              close(own);
            })) {
          return;
        }
        close(own);
      }
    }
    sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  void TakeAttributes(const FileAttributes& attributes) override {
    if (fd_ >= 0) GiveAttributes(fd_, attributes, name_);
  }

  void Close() override {
    if (fd_ < 0) return;
    Descriptor fd(std::exchange(fd_, -1));
    FlushTo(fd.get());
    // After a sync of all that was written, an error of the close tells of no data lost: the
    // write succeeded, and a caller told otherwise would write it again.
    if (close(fd.Release()) != 0 && errno != EINTR && !synced_) Fail(errno, name_);
  }

 private:
  void Flush() { FlushTo(fd_); }

  // What was buffered is dropped also when the write fails: the failure is raised once, here.
  void FlushTo(int fd) {
    try {
      WriteAllTo(fd, buffer_);
    } catch (const Failure&) {
      buffer_.clear();
      throw;
    }
    buffer_.clear();
  }

  void WriteAllTo(int fd, std::string_view data) {
    while (!data.empty()) {
      ssize_t written = write(fd, data.data(), data.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail(errno, name_);
      if (written == 0) Fail(ENOSPC, name_);
      data.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  int fd_;
  std::string name_;
  std::string buffer_;
  Threads* threads_;
  bool synced_ = false;  // by a Sync, with nothing appended since
};

class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(Descriptor fd) : fd_(std::move(fd)) {}

 private:
  Descriptor fd_;  // closing it releases the lock
};

// Where an append starts: at the first Ctrl-Z among the last 128 bytes, else at the end.
off_t AppendPosition(int fd, off_t size, const std::string& name) {
  off_t start = std::max<off_t>(0, size - kEndOfFileMarkWindow);
  char tail[kEndOfFileMarkWindow];
  ssize_t got = pread(fd, tail, static_cast<std::size_t>(size - start), start);
  if (got < 0) Fail(errno, name);
  const char* ctrl_z = static_cast<const char*>(std::memchr(tail, kEndOfFileMark, got));
  return ctrl_z == nullptr ? size : start + (ctrl_z - tail);
}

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

// The two bytes of a lock file that Lock locks; the file itself stays empty.
constexpr off_t kGateByte = 0;
constexpr off_t kStoreByte = 1;

// Locks `count` bytes from `first` with an open-file-description lock, which the system drops
// with the last descriptor of the open file, also when the process is killed. False when the
// deadline passed first.
bool LockBytes(int fd, off_t first, off_t count, short type,
               std::chrono::steady_clock::time_point deadline, const std::string& name) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = first;
  lock.l_len = count;
  while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) Fail(errno, name);
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kLockPollInterval, deadline - now));
  }
  return true;
}

void UnlockByte(int fd, off_t byte, const std::string& name) {
  struct flock lock = {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) Fail(errno, name);
}

// Opens a directory for reading, found as a directory item is found.
Descriptor OpenDirectory(const std::string& directory) {
  std::string native = NativeName(directory);
  int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    ResolvedName resolved = ResolveName(native, Spellings::kAll, directory);
    if (resolved.lookup != Lookup::kFound) throw Failure(kPathNotFound, directory);
    fd = open(resolved.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) Fail(errno == ENOENT ? ENOTDIR : errno, directory);
  return Descriptor(fd);
}

// The directory part of a name as formed ("dir\\name" gives "dir"); "." for a bare name.
std::string DirectoryOf(const std::string& name) {
  std::size_t separator = name.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  if (separator == 0) return name.substr(0, 1);
  return name.substr(0, separator);
}

void WriteAllAt(int fd, std::string_view data, off_t position, const std::string& name) {
  while (!data.empty()) {
    ssize_t written = pwrite(fd, data.data(), data.size(), position);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) Fail(errno, name);
    if (written == 0) Fail(ENOSPC, name);
    data.remove_prefix(static_cast<std::size_t>(written));
    position += written;
  }
}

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

int FailureCodeForErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EEXIST:
      return kFileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EIO:
      return kDeviceIoError;
    case EXDEV:
      return kRenameAcrossDisks;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case ENOMEM:
      return kOutOfMemory;
    case EBADF:
      return kBadFileNameOrNumber;
    case EISDIR:
      return kPathFileAccessError;
  }
  return kPathFileAccessError;
}

namespace {

// The name of a current directory that was deleted under the process, as the kernel still
// knows it ("/srv/zota (deleted)" gives "/srv/zota"), for the failure that names it.
std::string DeletedWorkingDirectory() {
  std::string target(4096, '\0');
  ssize_t n = readlink("/proc/self/cwd", target.data(), target.size());
  if (n <= 0) return ".";
  target.resize(static_cast<std::size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  if (target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
  return target;
}

}  // namespace

std::string CurrentWorkingDirectory() {
  std::string path(256, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno == ENOENT) throw Failure(kPathNotFound, DeletedWorkingDirectory());
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

namespace {

std::string ReadWholeFile(const std::string& name, int flags) {
  Descriptor fd = OpenExisting(name, flags);
  struct stat st = CheckFile(fd, name);
  // Read straight into the string, one byte more than the size asked for: a regular file
  // that gives fewer is read to its end, and one that grew meanwhile is read on.
  std::string content(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1, '\0');
  std::size_t size = 0;
  while (true) {
    if (size == content.size()) content.resize(content.size() + std::size_t{16} * 1024);
    ssize_t got = read(fd.get(), content.data() + size, content.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, name);
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
    if (S_ISREG(st.st_mode) && size < content.size()) break;
  }
  content.resize(size);
  return content;
}

}  // namespace

std::string PosixFileSystem::ReadFile(const std::string& name) {
  return ReadWholeFile(name, O_RDONLY);
}

std::string PosixFileSystem::ReadOwnFile(const std::string& name) {
  return ReadWholeFile(name, O_RDONLY | O_NOFOLLOW);
}

namespace {

std::size_t ReadOwnInto(const std::string& name, std::string& buffer,
                        std::optional<FileAttributes>* attributes) {
  Descriptor fd = OpenExisting(name, O_RDONLY | O_NOFOLLOW);
  struct stat st = CheckFile(fd, name);
  if (attributes != nullptr) *attributes = AttributesOf(st);
  // As ReadWholeFile, one byte more than the size asked for, into the bytes the buffer already
  // has: it is grown only for a file larger than every one before.
  const std::size_t wanted = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
  if (buffer.size() < wanted) buffer.resize(std::max(wanted, buffer.size() * 2));
  std::size_t size = 0;
  while (true) {
    if (size == buffer.size()) buffer.resize(buffer.size() * 2);
    ssize_t got = read(fd.get(), buffer.data() + size, buffer.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, name);
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
    if (S_ISREG(st.st_mode) && size < wanted) break;
  }
  return size;
}

}  // namespace

std::size_t PosixFileSystem::ReadOwnFileInto(const std::string& name, std::string& buffer) {
  return ReadOwnInto(name, buffer, nullptr);
}

std::size_t PosixFileSystem::ReadOwnFileWithAttributes(const std::string& name, std::string& buffer,
                                                       std::optional<FileAttributes>& attributes) {
  return ReadOwnInto(name, buffer, &attributes);
}

std::unique_ptr<WritableFile> PosixFileSystem::CreateFile(const std::string& name) {
  Descriptor fd = OpenTarget(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, Spellings::kCommon);
  return std::make_unique<PosixWritableFile>(std::move(fd), name, threads_);
}

namespace {

// Removes what stands at `path` and creates the file there exclusively; -1 with errno set when
// the open fails. Another run may make the same file in between (two log-ons on two nodes write
// ZOTA.WHO at once): its file is removed in turn, and the later of the two is the one that stays.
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
    if (fd >= 0 || errno != EEXIST) break;
  }
  return fd;
}

}  // namespace

std::unique_ptr<WritableFile> PosixFileSystem::CreateNewFile(const std::string& name) {
  std::string native = NativeName(name);
  // Nothing stands at the name as a rule: the exclusive open comes first, and only what it
  // finds there is removed.
  int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) fd = CreateAfresh(native, name);
  if (fd < 0 && errno == ENOENT) {
    fd = CreateAfresh(TargetPath(native, Spellings::kCommon, name), name);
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
    file->TakeAttributes(AttributesOf(st));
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

namespace {

std::unique_ptr<WritableFile> OpenForAppending(const std::string& name, int flags) {
  Descriptor fd = OpenTarget(name, flags, Spellings::kAll);
  struct stat st = CheckFile(fd, name);
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    // The text after a Ctrl-Z is overwritten as far as the new text reaches, not cut off, as
    // DOS did it.
    off_t position = AppendPosition(fd.get(), st.st_size, name);
    if (lseek(fd.get(), position, SEEK_SET) < 0) Fail(errno, name);
  }
  return std::make_unique<PosixWritableFile>(std::move(fd), name);
}

}  // namespace

std::unique_ptr<WritableFile> PosixFileSystem::AppendFile(const std::string& name) {
  return OpenForAppending(name, O_RDWR | O_CREAT);
}

std::unique_ptr<WritableFile> PosixFileSystem::AppendOwnFile(const std::string& name) {
  return OpenForAppending(name, O_RDWR | O_CREAT | O_NOFOLLOW);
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

// The existence probes serve the program's own files only: a link in place of one is refused.
bool IsOrdinaryEntry(const struct stat& st, const std::string& name) {
  if (S_ISLNK(st.st_mode)) throw LinkRefused(name);
  return S_ISREG(st.st_mode);
}

bool RegularFileExists(const std::string& name, Spellings spellings) {
  std::string native = NativeName(name);
  struct stat st;
  if (lstat(native.c_str(), &st) == 0) return IsOrdinaryEntry(st, name);
  if (errno == ENOTDIR) return false;
  if (errno != ENOENT) Fail(errno, name);
  ResolvedName resolved = ResolveName(native, spellings, name);
  return resolved.lookup == Lookup::kFound && lstat(resolved.path.c_str(), &st) == 0 &&
         IsOrdinaryEntry(st, name);
}

}  // namespace

std::unique_ptr<RecordSource> PosixFileSystem::OpenRecords(const std::string& name,
                                                           std::uint64_t most) {
  std::string path;
  int raw_fd = OpenRecordFile(name, &path);
  if (raw_fd < 0) return std::make_unique<MappedRecords>();
  Descriptor fd(raw_fd);
  struct stat st = CheckFile(fd, name);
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
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = pread(fd.get(), buffer + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, name);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool PosixFileSystem::FileExists(const std::string& name) {
  return RegularFileExists(name, Spellings::kAll);
}

bool PosixFileSystem::FileExistsInCommonCase(const std::string& name) {
  return RegularFileExists(name, Spellings::kCommon);
}

namespace {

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
  std::string from_path = ExistingEntry(from_native, from);
  RefuseLink(from_path, from);
  std::string to_native = NativeName(to);
  struct stat st;
  if (lstat(to_native.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) throw LinkRefused(to);
    throw Failure(kFileAlreadyExists, to);
  }
  if (errno != ENOENT) Fail(errno, to);
  ResolvedName target = ResolveName(to_native, Spellings::kCommon, to);
  if (target.lookup == Lookup::kFound) {
    RefuseLink(target.path, to);
    throw Failure(kFileAlreadyExists, to);
  }
  if (target.lookup == Lookup::kDirectoryMissing) throw Failure(kPathNotFound, to);
  RenameNoReplace(from_path, target.path, from, to);
}

void PosixFileSystem::Replace(const std::string& from, const std::string& to) {
  std::string from_native = NativeName(from);
  if (RenamedAsWritten(from_native, from, to)) return;
  std::string from_path = ExistingEntry(from_native, from);
  RefuseLink(from_path, from);
  std::string to_native = NativeName(to);
  struct stat st;
  std::string to_path = lstat(to_native.c_str(), &st) == 0
                            ? to_native
                            : TargetPath(to_native, Spellings::kCommon, to);
  RefuseLink(to_path, to);
  if (rename(from_path.c_str(), to_path.c_str()) != 0) Fail(errno, from);
}

void PosixFileSystem::Delete(const std::string& name) {
  std::string native = NativeName(name);
  if (unlink(native.c_str()) == 0) return;
  if (errno != ENOENT) Fail(errno, name);
  if (unlink(ExistingPath(native, name).c_str()) != 0) Fail(errno, name);
}

namespace {

// The entries of a directory matching any of `patterns`, in one listing. `as_stored` keeps each
// name as the directory spells it and every spelling of a name; otherwise names are upper-cased
// and a name spelled twice is listed once.
std::vector<std::string> ListEntries(const std::string& directory,
                                     std::initializer_list<std::string_view> patterns,
                                     bool refuse_links, bool as_stored) {
  std::string native = NativeName(directory);
  DIR* dir = opendir(native.c_str());
  if (dir == nullptr && errno == ENOENT) {
    ResolvedName resolved = ResolveName(native, Spellings::kAll, directory);
    if (resolved.lookup != Lookup::kFound) throw Failure(kPathNotFound, directory);
    dir = opendir(resolved.path.c_str());
  }
  if (dir == nullptr) Fail(errno == ENOENT ? ENOTDIR : errno, directory);
  auto matches = [&](const char* name) {
    for (std::string_view pattern : patterns) {
      if (MatchesDosPattern(name, pattern)) return true;
    }
    return false;
  };
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.' && matches(entry->d_name)) {
      if (refuse_links && IsLink(dirfd(dir), *entry)) {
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
  int error = errno;
  closedir(dir);
  if (error != 0) Fail(error, directory);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // zota7.dat beside ZOTA7.DAT is one name to DOS.
  if (!as_stored) names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace

std::vector<std::string> PosixFileSystem::ListMatches(const std::string& directory,
                                                      std::string_view pattern) {
  return ListEntries(directory, {pattern}, false, false);
}

std::vector<std::string> PosixFileSystem::ListOwnMatches(const std::string& directory,
                                                         std::string_view pattern) {
  return ListEntries(directory, {pattern}, true, false);
}

std::vector<std::string> PosixFileSystem::ListOwnEntries(
    const std::string& directory, std::initializer_list<std::string_view> patterns) {
  return ListEntries(directory, patterns, true, true);
}

void PosixFileSystem::SyncDirectory(const std::string& directory) {
  Descriptor fd = OpenDirectory(directory);
  // A file system that cannot sync a directory (EINVAL) keeps its entries another way.
  if (fsync(fd.get()) != 0 && errno != EINVAL) Fail(errno, directory);
}

void PosixFileSystem::SyncFileSystem(const std::string& directory) {
  Descriptor fd = OpenDirectory(directory);
  if (syncfs(fd.get()) != 0) Fail(errno, directory);
}

namespace {

// True while the file open as `st` stands at `path`: while this run waited for it, another may
// have put a copy in its place (below) or removed the file it had made (its append failed).
bool StandsAt(const std::string& path, const struct stat& st, const std::string& name) {
  struct stat now;
  if (stat(path.c_str(), &now) != 0) {
    if (errno == ENOENT) return false;
    Fail(errno, name);
  }
  return now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

void ReadAllAt(int fd, std::string& content, const std::string& name) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t got = pread(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, name);
    if (got == 0) Fail(EIO, name);
    done += static_cast<std::size_t>(got);
  }
}

// AppendOwnWhole to a file that has other names: the file's content with the text written at
// `position`, in a copy that takes the file's attributes, durable, renamed over the file. The
// file itself, and so each of its other names, keeps what it held; a failure leaves it in its
// place. The caller holds the file's lock throughout: a run that waits for it finds the copy in
// its place afterwards and opens that.
void AppendToCopy(PosixFileSystem& files, int fd, const struct stat& st, off_t position,
                  const std::string& path, const std::string& name, std::string_view text) {
  std::string content(static_cast<std::size_t>(st.st_size), '\0');
  ReadAllAt(fd, content, name);
  const auto at = static_cast<std::size_t>(position);
  std::string appended = content.substr(0, at);
  appended += text;
  if (content.size() > at + text.size()) appended.append(content, at + text.size());
  const std::string working = path + ".WRK";
  int raw_copy = CreateAfresh(working, name);
  if (raw_copy < 0) Fail(errno, name);
  Descriptor copy(raw_copy);
  try {
    GiveAttributes(copy.get(), AttributesOf(st), name);
    WriteAllAt(copy.get(), appended, 0, name);
    if (fsync(copy.get()) != 0) Fail(errno, name);
    if (rename(working.c_str(), path.c_str()) != 0) Fail(errno, name);
  } catch (const Failure&) {
    unlink(working.c_str());
    throw;
  }
  try {
    files.SyncDirectory(DirectoryOf(name));
  } catch (const Failure&) {
    // The file goes back under its name, through the descriptor that still holds it.
    const std::string held = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, held.c_str(), AT_FDCWD, working.c_str(), AT_SYMLINK_FOLLOW) == 0 &&
        rename(working.c_str(), path.c_str()) != 0) {
      unlink(working.c_str());
    }
    throw;
  }
}

// AppendWhole and AppendOwnWhole: `flags` holds O_NOFOLLOW for the program's own files.
void AppendWholeWith(PosixFileSystem& files, const std::string& name, std::string_view text,
                     int flags) {
  const bool own = (flags & O_NOFOLLOW) != 0;
  flags |= O_RDWR | O_CLOEXEC;
  std::string native = NativeName(name);
  std::string path = native;
  bool created = false;
  std::optional<Descriptor> opened;
  struct stat st {};
  for (;;) {
    int raw_fd = open(native.c_str(), flags);
    path = native;
    created = false;
    if (raw_fd < 0 && errno == ENOENT) {
      path = TargetPath(native, Spellings::kAll, name);
      raw_fd = open(path.c_str(), flags);
      if (raw_fd < 0 && errno == ENOENT) {
        raw_fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        created = raw_fd >= 0;
        if (raw_fd < 0 && errno == EEXIST) raw_fd = open(path.c_str(), flags);
      }
    }
    if (raw_fd < 0) FailOpen(errno, flags, name);
    opened.emplace(raw_fd);
    // Log-offs on other nodes append to the same error log, and two reports may run at once:
    // each append holds the file alone from finding its end to its sync, or one would write
    // over the other. A file system without such locks leaves the append unguarded.
    while (flock(opened->get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    st = CheckFile(*opened, name);
    if (!S_ISREG(st.st_mode) || StandsAt(path, st, name)) break;
  }
  Descriptor fd(opened->Release());
  const bool regular = S_ISREG(st.st_mode);
  off_t position = 0;
  std::string overwritten;  // the bytes from the Ctrl-Z on, which the append writes over
  if (regular && st.st_size > 0) position = AppendPosition(fd.get(), st.st_size, name);
  if (regular && own && st.st_nlink > 1) {
    AppendToCopy(files, fd.get(), st, position, path, name, text);
    return;
  }
  if (regular && st.st_size > 0) {
    overwritten.resize(static_cast<std::size_t>(st.st_size - position));
    if (!overwritten.empty() && pread(fd.get(), overwritten.data(), overwritten.size(), position) !=
                                    static_cast<ssize_t>(overwritten.size())) {
      Fail(errno == 0 ? EIO : errno, name);
    }
  }
  try {
    if (regular) {
      WriteAllAt(fd.get(), text, position, name);
    } else {
      // A device (a printer, /dev/null) has no position to write at and nothing to put back.
      PosixWritableFile device(Descriptor(fd.Release()), name);
      device.Append(text);
      device.Sync();
      device.Close();
      return;
    }
    if (fdatasync(fd.get()) != 0) Fail(errno, name);
    if (created) files.SyncDirectory(DirectoryOf(name));
  } catch (const Failure&) {
    // As it was: a failed write may have reached the file in part, and so may one whose sync
    // failed. Nothing better can be done when this fails too; the first failure is the one told.
    if (created) {
      unlink(path.c_str());
    } else {
      pwrite(fd.get(), overwritten.data(), overwritten.size(), position);
      if (ftruncate(fd.get(), st.st_size) == 0) fdatasync(fd.get());
    }
    throw;
  }
  // The text is on the disk: an error of the close that follows tells of nothing lost, and is
  // not asked for.
}

}  // namespace

void PosixFileSystem::AppendWhole(const std::string& name, std::string_view text) {
  AppendWholeWith(*this, name, text, 0);
}

void PosixFileSystem::AppendOwnWhole(const std::string& name, std::string_view text) {
  AppendWholeWith(*this, name, text, O_NOFOLLOW);
}

std::unique_ptr<FileLock> PosixFileSystem::Lock(const std::string& name, LockMode mode,
                                                int timeout_ms) {
  Descriptor fd = OpenTarget(name, O_RDWR | O_CREAT | O_NOFOLLOW, Spellings::kCommon);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  short type = mode == LockMode::kShared ? F_RDLCK : F_WRLCK;
  // Whoever waits for the store byte holds the gate byte meanwhile: an exclusive lock keeps it,
  // so that shared ones asked for after it wait behind it instead of keeping it out for as long
  // as they overlap one another; a shared lock lets it go once in.
  if (!LockBytes(fd.get(), kGateByte, 1, type, deadline, name)) return nullptr;
  if (!LockBytes(fd.get(), kStoreByte, 1, type, deadline, name)) return nullptr;
  if (mode == LockMode::kShared) UnlockByte(fd.get(), kGateByte, name);
  return std::make_unique<PosixFileLock>(std::move(fd));
}

std::unique_ptr<FileLock> PosixFileSystem::LockRange(const std::string& name, std::uint64_t first,
                                                     std::uint64_t count, int timeout_ms) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  if (count == 0 || first > kLargest || count > kLargest - first) {
    throw Failure(kIllegalFunctionCall, name);
  }
  // A description of its own: closing it drops this range alone, whatever else the run holds.
  Descriptor fd = OpenTarget(name, O_RDWR | O_CREAT | O_NOFOLLOW, Spellings::kCommon);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  if (!LockBytes(fd.get(), static_cast<off_t>(first), static_cast<off_t>(count), F_WRLCK, deadline,
                 name)) {
    return nullptr;
  }
  return std::make_unique<PosixFileLock>(std::move(fd));
}

}  // namespace zota
