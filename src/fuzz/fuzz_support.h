// What the fuzz targets share: files held in memory, and a check that stops the run on a broken
// property so that libFuzzer keeps the input.
#ifndef ZOTA_FUZZ_FUZZ_SUPPORT_H_
#define ZOTA_FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"

namespace zota {

// A broken property: the input is reported as a crash.
[[noreturn]] inline void FuzzFail(const char* what, std::string_view detail = "") {
  std::fprintf(stderr, "property broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

#define ZOTA_FUZZ_CHECK(condition, detail)                    \
  do {                                                        \
    if (!(condition)) ::zota::FuzzFail(#condition, (detail)); \
  } while (0)

// A record file held in memory.
class MemoryRecordSource : public RecordSource {
 public:
  explicit MemoryRecordSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t n) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }

 private:
  std::string bytes_;
};

// Whole files by their names as formed. Only reading is supported; the targets write nothing.
class MemoryFileSystem : public FileSystem {
 public:
  void Put(const std::string& name, std::string content) { files_[name] = std::move(content); }

  std::string ReadFile(const std::string& name) override {
    auto it = files_.find(name);
    if (it == files_.end()) throw Failure(kFileNotFound, name);
    return it->second;
  }
  std::string ReadOwnFile(const std::string& name) override { return ReadFile(name); }
  std::unique_ptr<WritableFile> CreateFile(const std::string& name) override { Refuse(name); }
  std::unique_ptr<WritableFile> CreateNewFile(const std::string& name) override { Refuse(name); }
  std::unique_ptr<WritableFile> AppendFile(const std::string& name) override { Refuse(name); }
  std::unique_ptr<WritableFile> AppendOwnFile(const std::string& name) override { Refuse(name); }
  std::unique_ptr<RecordSource> OpenRecords(const std::string& name) override {
    auto it = files_.find(name);
    return std::make_unique<MemoryRecordSource>(it == files_.end() ? "" : it->second);
  }
  bool FileExists(const std::string& name) override { return files_.count(name) != 0; }
  void Rename(const std::string& from, const std::string&) override { Refuse(from); }
  void Replace(const std::string& from, const std::string&) override { Refuse(from); }
  void Delete(const std::string& name) override { Refuse(name); }
  std::vector<std::string> ListMatches(const std::string&, std::string_view) override { return {}; }
  std::vector<std::string> ListOwnMatches(const std::string&, std::string_view) override {
    return {};
  }
  void SyncDirectory(const std::string& directory) override { Refuse(directory); }
  void SyncFileSystem(const std::string& directory) override { Refuse(directory); }
  void AppendWhole(const std::string& name, std::string_view) override { Refuse(name); }
  void AppendOwnWhole(const std::string& name, std::string_view) override { Refuse(name); }
  std::unique_ptr<FileLock> Lock(const std::string& name, LockMode, int) override { Refuse(name); }

 private:
  [[noreturn]] static void Refuse(const std::string& name) { FuzzFail("write attempted", name); }

  std::map<std::string, std::string> files_;
};

}  // namespace zota

#endif  // ZOTA_FUZZ_FUZZ_SUPPORT_H_
