// A file open for writing on POSIX, buffered until a sync or the close.
#ifndef ZOTA_PLATFORM_POSIX_WRITABLE_FILE_H_
#define ZOTA_PLATFORM_POSIX_WRITABLE_FILE_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/posix_io.h"
#include "platform/threads.h"

namespace zota {

// Writes at the descriptor's offset; `name` is the name as the caller formed it, for failures.
// With `threads`, the write-back of StartWriteBack is started on their background thread.
class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(posix::Descriptor fd, std::string name, Threads* threads = nullptr);
  ~PosixWritableFile() override;

  void Append(std::string_view data) override;
  void Sync() override;
  void StartWriteBack() override;
  void TakeAttributes(const FileAttributes& attributes) override;
  void Close() override;

 private:
  void Flush() { FlushTo(fd_); }
  // What was buffered is dropped also when the write fails: the failure is raised once, here.
  void FlushTo(int fd);

  int fd_;
  std::string name_;
  std::string buffer_;
  bool synced_ = false;  // by a Sync, with nothing appended since
  Threads* threads_;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_POSIX_WRITABLE_FILE_H_
