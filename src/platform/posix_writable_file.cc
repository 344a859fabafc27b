#include "platform/posix_writable_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/failure.h"
#include "platform/posix_attributes.h"
#include "platform/posix_errors.h"

namespace zota {

namespace {

constexpr std::size_t kWriteBufferSize = std::size_t{64} * 1024;

}  // namespace

PosixWritableFile::PosixWritableFile(posix::Descriptor fd, std::string name, Threads* threads)
    : fd_(fd.Release()), name_(std::move(name)), threads_(threads) {
  buffer_.reserve(kWriteBufferSize);
}

PosixWritableFile::~PosixWritableFile() {
  try {
    Close();
  } catch (const Failure&) {
    // A destructor must not throw; a caller that cares about the outcome calls Close.
  }
}

void PosixWritableFile::Append(std::string_view data) {
  if (fd_ < 0) throw Failure(kBadFileNameOrNumber, name_);
  if (!data.empty()) synced_ = false;
  // A file's content given whole goes straight to the file, without a copy on the way.
  if (buffer_.empty() && data.size() >= kWriteBufferSize / 16) {
    posix::WriteAll(fd_, data, posix::kAtOffset, name_);
    return;
  }
  if (buffer_.size() + data.size() > kWriteBufferSize) {
    Flush();
    if (data.size() >= kWriteBufferSize) {
      posix::WriteAll(fd_, data, posix::kAtOffset, name_);
      return;
    }
  }
  buffer_.append(data);
}

void PosixWritableFile::Sync() {
  if (fd_ < 0) return;
  Flush();
  // Devices and pipes cannot be synced (EINVAL); there is nothing to make durable there.
  if (fsync(fd_) == 0) {
    synced_ = true;
  } else if (errno != EINVAL) {
    posix::Fail(errno, name_);
  }
}

void PosixWritableFile::StartWriteBack() {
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

void PosixWritableFile::TakeAttributes(const FileAttributes& attributes) {
  if (fd_ >= 0) posix::GiveAttributes(fd_, attributes, name_);
}

void PosixWritableFile::Close() {
  if (fd_ < 0) return;
  posix::Descriptor fd(std::exchange(fd_, -1));
  FlushTo(fd.get());
  // After a sync of all that was written, an error of the close tells of no data lost: the
  // write succeeded, and a caller told otherwise would write it again.
  if (close(fd.Release()) != 0 && errno != EINTR && !synced_) posix::Fail(errno, name_);
}

void PosixWritableFile::FlushTo(int fd) {
  try {
    posix::WriteAll(fd, buffer_, posix::kAtOffset, name_);
  } catch (const Failure&) {
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

}  // namespace zota
