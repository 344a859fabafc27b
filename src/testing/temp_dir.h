// A fresh directory for a test, removed with everything in it at the end.
#ifndef ZOTA_TESTING_TEMP_DIR_H_
#define ZOTA_TESTING_TEMP_DIR_H_

#include <filesystem>
#include <string>

namespace zota {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path()/relative, with the directories on the way created.
  std::string MakeDirectory(const std::string& relative) const;

 private:
  std::string path_;
};

// Reads and writes whole files by their native paths, for test set-up and checks.
std::string ReadNativeFile(const std::string& path);
void WriteNativeFile(const std::string& path, const std::string& content);
bool NativeFileExists(const std::string& path);

}  // namespace zota

#endif  // ZOTA_TESTING_TEMP_DIR_H_
