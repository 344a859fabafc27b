// A file layer held in memory, for tests and fuzz targets: an operation runs on it as on the
// disk, without a temporary directory.
#ifndef ZOTA_TESTING_MEMORY_FILE_SYSTEM_H_
#define ZOTA_TESTING_MEMORY_FILE_SYSTEM_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zota {

// A record file held in memory.
class MemoryRecordSource : public RecordSource {
 public:
  explicit MemoryRecordSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t n) override;

 private:
  std::string bytes_;
};

// Files and directories by name, as the file layer's contract describes them, with these
// simplifications: names are found case-insensitively ("\" and "/" alike), so two spellings are
// one file and the spellings a lookup tries change nothing; there are no symbolic links, so
// neither does the link policy of a call; there are no modes (a read gives no attributes); what
// is appended is in the file at once and durable; a lock that is held elsewhere is not waited
// for. The root directory "" always exists; every other directory only once made.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem() = default;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Setting up, outside the file layer: a directory with those above it, a file (its directory
  // made as needed) with this content.
  void MakeDirectory(const std::string& directory);
  void Put(const std::string& name, std::string content);
  // Removing a directory with all it holds, as the board's drive unmounted.
  void RemoveDirectory(const std::string& directory);
  // The content of a file; nullptr when there is none.
  const std::string* Find(const std::string& name) const;
  // The names of a directory's files, as created, in ascending order.
  std::vector<std::string> FileNames(const std::string& directory) const;

  // Called before every call that would change a file or a directory, with the call and the
  // name ("Delete", "C:\NODE\ZOTA1.DAT"). May throw to refuse it.
  std::function<void(std::string_view call, const std::string& name)> before_change;

  FileRead ReadFileInto(const std::string& name, Links links, std::string& buffer) override;
  std::unique_ptr<WritableFile> CreateFile(const std::string& name) override;
  std::unique_ptr<WritableFile> AppendFile(const std::string& name, Links links) override;
  std::unique_ptr<WritableFile> CreateNewFile(const std::string& name) override;
  using FileSystem::OpenRecords;
  std::unique_ptr<RecordSource> OpenRecords(const std::string& name, std::uint64_t most) override;
  bool FileExists(const std::string& name, Spellings spellings, Links links) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Replace(const std::string& from, const std::string& to) override;
  void Delete(const std::string& name) override;
  std::vector<std::string> ListMatches(const std::string& directory, std::string_view pattern,
                                       Links links) override;
  // The names as created: one spelling of each, as the names are found in any letter case.
  std::vector<std::string> ListEntries(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links) override;
  // Everything is durable at once; these only check that the directory is there.
  void SyncDirectory(const std::string& directory) override;
  void SyncFileSystem(const std::string& directory) override;
  void AppendWhole(const std::string& name, std::string_view text, Links links) override;
  std::unique_ptr<FileLock> Lock(const std::string& name, LockMode mode, int timeout_ms) override;
  std::unique_ptr<FileLock> LockRange(const std::string& name, std::uint64_t first,
                                      std::uint64_t count, int timeout_ms) override;

 private:
  struct File {
    std::string name;  // the last component as created
    // Shared with the files open on it, which go on writing to it after a rename or a delete,
    // as an open file does.
    std::shared_ptr<std::string> content;
  };
  struct LockState {
    int shared = 0;
    bool exclusive = false;
    // LockRange's ranges held: first byte to count.
    std::map<std::uint64_t, std::uint64_t> ranges;
  };
  class Writable;
  class Held;
  class HeldRange;

  void Change(std::string_view call, const std::string& name) const;
  // The file's key; Failure 76 (kPathNotFound) naming `name` when its directory is missing.
  std::string KeyInExistingDirectory(const std::string& name) const;
  std::unique_ptr<WritableFile> Create(const std::string& name);
  // The file open at its end, by the Ctrl-Z rule of AppendFile.
  std::unique_ptr<WritableFile> OpenForAppend(const std::string& name);

  std::set<std::string> directories_;  // keys
  std::map<std::string, File> files_;  // by key
  std::map<std::string, LockState> locks_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_MEMORY_FILE_SYSTEM_H_
