// The file layer over Win32 calls. Its parts are files of their own: windows_errors (the one
// mapping from Windows error codes to failure codes), windows_names (the board's bytes to UTF-16
// and back), windows_open (names to handles, links, reads and writes at offsets),
// windows_listing, windows_writable_file, windows_records, windows_append (AppendWhole) and
// windows_lock (Lock and LockRange).
#ifndef ZOTA_PLATFORM_WINDOWS_FILE_SYSTEM_H_
#define ZOTA_PLATFORM_WINDOWS_FILE_SYSTEM_H_

#include <string>

#include "platform/file_system.h"

namespace zota {

// The system finds a name in any letter case itself, so every name costs one lookup however it
// is spelled; Spellings make no difference here. Where the POSIX layer has modes, this one keeps
// a file's read-only, hidden, system and archive bits (FileAttributes::mode). A file written is
// flushed to the disk once, at its Sync or its Close (Windows has no sync of a whole file system
// for a normal user), so SyncFileSystem and SyncDirectory have nothing left to do.
class WindowsFileSystem : public FileSystem {
 public:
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
  // A file that another program holds open without sharing its deletion refuses the move: it is
  // tried again for a second, then is failure 70 naming `to`.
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
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_WINDOWS_FILE_SYSTEM_H_
