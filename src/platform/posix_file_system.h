// The file layer over POSIX calls. Its parts are files of their own: posix_errors (the one
// mapping from errno to failure codes), posix_io (the read and the write), posix_open (names to
// descriptors), posix_listing, posix_writable_file, posix_attributes, posix_append (AppendWhole)
// and posix_lock (Lock and LockRange).
#ifndef ZOTA_PLATFORM_POSIX_FILE_SYSTEM_H_
#define ZOTA_PLATFORM_POSIX_FILE_SYSTEM_H_

#include <string>

#include "platform/file_system.h"
#include "platform/threads.h"

namespace zota {

// Names are looked up as written first; only a name not there as written costs more. A name
// that is read (or appended to, deleted, renamed, listed) is then found in any letter case; a
// name written anew (CreateFile, the target of Rename and Replace, Lock) is looked for in upper
// and lower case only, so that making a new file never lists its directory.
class PosixFileSystem : public FileSystem {
 public:
  // The hint that starts the disk on a file just written (WritableFile::StartWriteBack) is
  // given on the run's thread; with `threads`, on their background thread.
  PosixFileSystem() = default;
  explicit PosixFileSystem(Threads& threads) : threads_(&threads) {}

  FileRead ReadFileInto(const std::string& name, Links links, std::string& buffer) override;
  std::unique_ptr<WritableFile> CreateFile(const std::string& name) override;
  std::unique_ptr<WritableFile> AppendFile(const std::string& name, Links links) override;
  std::unique_ptr<WritableFile> CreateNewFile(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                  const std::string& replaced) override;
  using FileSystem::OpenRecords;
  std::unique_ptr<RecordSource> OpenRecords(const std::string& name, std::uint64_t most) override;
  std::size_t ReadRecordsAt(const std::string& name, std::uint64_t offset, char* buffer,
                            std::size_t n) override;
  bool FileExists(const std::string& name, Spellings spellings, Links links) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Replace(const std::string& from, const std::string& to) override;
  void Delete(const std::string& name) override;
  std::vector<std::string> ListMatches(const std::string& directory, std::string_view pattern,
                                       Links links) override;
  std::vector<std::string> ListEntries(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links) override;
  void SyncDirectory(const std::string& directory) override;
  void SyncFileSystem(const std::string& directory) override;
  void AppendWhole(const std::string& name, std::string_view text, Links links) override;
  std::unique_ptr<FileLock> Lock(const std::string& name, LockMode mode, int timeout_ms) override;
  std::unique_ptr<FileLock> LockRange(const std::string& name, std::uint64_t first,
                                      std::uint64_t count, int timeout_ms) override;

 private:
  Threads* threads_ = nullptr;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_POSIX_FILE_SYSTEM_H_
