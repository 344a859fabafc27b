// A file layer that hands every call to another, for a test double that changes or watches only
// a few of them: derive from it and override those.
#ifndef ZOTA_TESTING_FORWARDING_FILE_SYSTEM_H_
#define ZOTA_TESTING_FORWARDING_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zota {

// Passes arguments, results and exceptions through unchanged and keeps no state besides the layer
// it owns. An override in a derived class sees only calls made on the derived object: what the
// layer below calls on itself does not come back up. Files, record sources and locks are returned
// as that layer made them, so a double that wants to watch their writes or reads has to wrap them
// itself.
class ForwardingFileSystem : public FileSystem {
 public:
  // Takes over the layer, which must not be null, since every method uses it unchecked. A test
  // that still needs to reach it has to keep its own pointer and not use it after this object is
  // gone.
  explicit ForwardingFileSystem(std::unique_ptr<FileSystem> base) : base_(std::move(base)) {}

  FileRead ReadFileInto(const std::string& name, Links links, std::string& buffer) override {
    return base_->ReadFileInto(name, links, buffer);
  }
  std::unique_ptr<WritableFile> CreateFile(const std::string& name) override {
    return base_->CreateFile(name);
  }
  std::unique_ptr<WritableFile> AppendFile(const std::string& name, Links links) override {
    return base_->AppendFile(name, links);
  }
  std::unique_ptr<WritableFile> CreateNewFile(const std::string& name) override {
    return base_->CreateNewFile(name);
  }
  // Does not pass through CreateNewFile above, so a double that changes how new files are made has
  // to override both.
  std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                  const std::string& replaced) override {
    return base_->CreateReplacement(name, replaced);
  }
  using FileSystem::OpenRecords;
  // A derived class that overrides this hides the other overloads of OpenRecords again, unless it
  // repeats the using declaration.
  std::unique_ptr<RecordSource> OpenRecords(const std::string& name, std::uint64_t most) override {
    return base_->OpenRecords(name, most);
  }
  std::size_t ReadRecordsAt(const std::string& name, std::uint64_t offset, char* buffer,
                            std::size_t n) override {
    return base_->ReadRecordsAt(name, offset, buffer, n);
  }
  bool FileExists(const std::string& name, Spellings spellings, Links links) override {
    return base_->FileExists(name, spellings, links);
  }
  void Rename(const std::string& from, const std::string& to) override { base_->Rename(from, to); }
  // Separate from Rename: a double that fails or records renames must override this one too.
  void Replace(const std::string& from, const std::string& to) override {
    base_->Replace(from, to);
  }
  void Delete(const std::string& name) override { base_->Delete(name); }
  std::vector<std::string> ListMatches(const std::string& directory, std::string_view pattern,
                                       Links links) override {
    return base_->ListMatches(directory, pattern, links);
  }
  std::vector<std::string> ListEntries(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links) override {
    return base_->ListEntries(directory, patterns, links);
  }
  void SyncDirectory(const std::string& directory) override { base_->SyncDirectory(directory); }
  void SyncFileSystem(const std::string& directory) override { base_->SyncFileSystem(directory); }
  // Reaches the layer below as one call, so an override of AppendFile sees nothing of this text.
  void AppendWhole(const std::string& name, std::string_view text, Links links) override {
    base_->AppendWhole(name, text, links);
  }
  std::unique_ptr<FileLock> Lock(const std::string& name, LockMode mode, int timeout_ms) override {
    return base_->Lock(name, mode, timeout_ms);
  }
  std::unique_ptr<FileLock> LockRange(const std::string& name, std::uint64_t first,
                                      std::uint64_t count, int timeout_ms) override {
    return base_->LockRange(name, first, count, timeout_ms);
  }

 private:
  // Private, so an override passes a call on through the method it replaces, as in
  // ForwardingFileSystem::Delete(name).
  std::unique_ptr<FileSystem> base_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_FORWARDING_FILE_SYSTEM_H_
