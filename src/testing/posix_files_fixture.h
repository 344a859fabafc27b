// A fixture for the tests of the POSIX file layer: a temporary directory, the file layer, and
// names in it as the board forms them.
#ifndef ZOTA_TESTING_POSIX_FILES_FIXTURE_H_
#define ZOTA_TESTING_POSIX_FILES_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/posix_file_system.h"
#include "testing/temp_dir.h"

namespace zota {

// The failure code and file of what `step` raised; {0, ""} when it raised nothing.
inline std::pair<int, std::string> FailureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& failure) {
    return {failure.code(), failure.file()};
  }
  return {0, ""};
}

inline std::pair<int, std::string> Fails(int code, std::string file) {
  return {code, std::move(file)};
}

class PosixFilesTest : public ::testing::Test {
 protected:
  // A native path inside the temporary directory.
  std::string Native(const std::string& relative) const { return temp_.path() + "/" + relative; }
  // The same name as the board forms it, with backslashes.
  std::string Dos(const std::string& relative) const {
    std::string name = temp_.path() + "\\" + relative;
    for (char& c : name) c = c == '/' ? '\\' : c;
    return name;
  }
  void Write(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(Native(relative)).parent_path());
    WriteNativeFile(Native(relative), content);
  }
  std::vector<std::string> Entries(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Native(relative))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void CreateWith(const std::string& name, const std::string& content) {
    auto file = files_.CreateFile(name);
    file->Append(content);
    file->Close();
  }
  void AppendWith(const std::string& name, const std::string& content) {
    auto file = files_.AppendFile(name, Links::kFollow);
    file->Append(content);
    file->Close();
  }

  TempDir temp_;
  PosixFileSystem files_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_POSIX_FILES_FIXTURE_H_
