// A file open for writing on Windows, buffered until a sync or the close, and flushed to the
// disk once: at its Sync, or at its close when no Sync came after its last write.
#ifndef ZOTA_PLATFORM_WINDOWS_WRITABLE_FILE_H_
#define ZOTA_PLATFORM_WINDOWS_WRITABLE_FILE_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/windows_open.h"

namespace zota {

// Windows has no sync of a whole file system for a normal user, so each file written makes
// itself durable before it is closed (FlushFileBuffers), which is what SyncFileSystem would
// otherwise have done for it: a batch still costs one flush per file, and no more.
class WindowsWritableFile : public WritableFile {
 public:
  WindowsWritableFile(windows::Handle file, std::string name);
  ~WindowsWritableFile() override;

  void Append(std::string_view data) override;
  void Sync() override;
  void StartWriteBack() override;
  void TakeAttributes(const FileAttributes& attributes) override;
  void Close() override;

 private:
  // What was buffered is dropped also when the write fails: the failure is raised once, here.
  // Writes what is buffered to `file` (this file's handle, or the one Close took from it).
  void WriteBuffer(const windows::Handle& file);

  windows::Handle file_;
  std::string name_;
  std::string buffer_;
  bool unflushed_ = false;  // written to since the last FlushFileBuffers
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_WINDOWS_WRITABLE_FILE_H_
