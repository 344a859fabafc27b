#include "platform/posix_append.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/end_of_file_mark.h"
#include "platform/failure.h"
#include "platform/name_resolution.h"
#include "platform/posix_attributes.h"
#include "platform/posix_errors.h"
#include "platform/posix_io.h"
#include "platform/posix_open.h"
#include "platform/posix_writable_file.h"

namespace zota::posix {

off_t AppendPosition(int fd, off_t size, const std::string& name) {
  off_t start = std::max<off_t>(0, size - kEndOfFileMarkWindow);
  char tail[kEndOfFileMarkWindow];
  const std::size_t got =
      ReadUpTo(fd, tail, static_cast<std::size_t>(size - start), start, ShortRead::kReadOn, name);
  const char* ctrl_z = static_cast<const char*>(std::memchr(tail, kEndOfFileMark, got));
  return ctrl_z == nullptr ? size : start + (ctrl_z - tail);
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

// The file an append writes to, open and held alone (flock) from finding its end to its sync.
struct HeldFile {
  Descriptor fd;
  std::string path;  // where it was found or made
  bool created = false;
  struct stat st {};
};

// Opens the file, or creates it exclusively, and holds it. Log-offs on other nodes append to the
// same error log, and two reports may run at once: each append holds the file alone, or one
// would write over the other. A file system without such locks leaves the append unguarded.
HeldFile OpenAndHold(const std::string& name, int flags) {
  std::string native = NativeName(name);
  for (;;) {
    int raw_fd = open(native.c_str(), flags);
    std::string path = native;
    bool created = false;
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
    HeldFile held{Descriptor(raw_fd), std::move(path), created};
    while (flock(held.fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    held.st = CheckFile(held.fd, name);
    if (!S_ISREG(held.st.st_mode) || StandsAt(held.path, held.st, name)) return held;
  }
}

// An append to a file that has other names: the file's content with the text written at
// `position`, in a copy under the file's working name (NAME.WRK) that takes the file's
// attributes, durable, renamed over the file. The file itself, and so each of its other names,
// keeps what it held; a failure leaves it in its place. The file stays held throughout: a run
// that waits for it finds the copy in its place afterwards and opens that.
void AppendToCopy(const HeldFile& file, off_t position, const std::string& name,
                  std::string_view text) {
  std::string content(static_cast<std::size_t>(file.st.st_size), '\0');
  if (ReadUpTo(file.fd.get(), content.data(), content.size(), 0, ShortRead::kReadOn, name) !=
      content.size()) {
    Fail(EIO, name);
  }
  const auto at = static_cast<std::size_t>(position);
  std::string appended = content.substr(0, at);
  appended += text;
  if (content.size() > at + text.size()) appended.append(content, at + text.size());
  const std::string working = file.path + ".WRK";
  int raw_copy = CreateAfresh(working, name);
  if (raw_copy < 0) Fail(errno, name);
  Descriptor copy(raw_copy);
  try {
    GiveAttributes(copy.get(), AttributesOf(file.st), name);
    WriteAll(copy.get(), appended, 0, name);
    if (fsync(copy.get()) != 0) Fail(errno, name);
    if (rename(working.c_str(), file.path.c_str()) != 0) Fail(errno, name);
  } catch (const Failure&) {
    unlink(working.c_str());
    throw;
  }
  try {
    SyncDirectory(DirectoryOf(name));
  } catch (const Failure&) {
    // The file goes back under its name, through the descriptor that still holds it.
    const std::string held = "/proc/self/fd/" + std::to_string(file.fd.get());
    if (linkat(AT_FDCWD, held.c_str(), AT_FDCWD, working.c_str(), AT_SYMLINK_FOLLOW) == 0 &&
        rename(working.c_str(), file.path.c_str()) != 0) {
      unlink(working.c_str());
    }
    throw;
  }
}

// A device (a printer, /dev/null) has no position to write at and nothing to put back.
void AppendToDevice(Descriptor fd, const std::string& name, std::string_view text) {
  PosixWritableFile device(std::move(fd), name);
  device.Append(text);
  device.Sync();
  device.Close();
}

}  // namespace

void AppendWhole(const std::string& name, std::string_view text, Links links) {
  HeldFile file = OpenAndHold(name, O_RDWR | O_CLOEXEC | LinkFlags(links));
  if (!S_ISREG(file.st.st_mode)) {
    AppendToDevice(std::move(file.fd), name, text);
    return;
  }
  const off_t size = file.st.st_size;
  const off_t position = size > 0 ? AppendPosition(file.fd.get(), size, name) : 0;
  if (links == Links::kRefuse && file.st.st_nlink > 1) {
    AppendToCopy(file, position, name, text);
    return;
  }
  // The bytes from the Ctrl-Z on, which the append writes over.
  std::string overwritten(static_cast<std::size_t>(size - position), '\0');
  if (ReadUpTo(file.fd.get(), overwritten.data(), overwritten.size(), position, ShortRead::kReadOn,
               name) != overwritten.size()) {
    Fail(EIO, name);
  }
  const int fd = file.fd.get();
  try {
    WriteAll(fd, text, position, name);
    if (fdatasync(fd) != 0) Fail(errno, name);
    if (file.created) SyncDirectory(DirectoryOf(name));
  } catch (const Failure&) {
    // As it was: a failed write may have reached the file in part, and so may one whose sync
    // failed. Nothing better can be done when this fails too; the first failure is the one told.
    if (file.created) {
      unlink(file.path.c_str());
    } else {
      try {
        WriteAll(fd, overwritten, position, name);
      } catch (const Failure&) {
        // The ftruncate still takes off what the append added past the old end.
      }
      if (ftruncate(fd, size) == 0) fdatasync(fd);
    }
    throw;
  }
  // The text is on the disk: an error of the close that follows tells of nothing lost, and is
  // not asked for.
}

}  // namespace zota::posix
