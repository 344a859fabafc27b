/*
 * Removes a test's directory tree and handles whole files in binary mode, so that CR LF stays as
 * written. A file that cannot be opened throws, which stops the test at its cause.
 */
#include "testing/temp_dir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zota {

TempDir::~TempDir() {
  // Errors are dropped because a destructor must not throw; what cannot be removed stays behind.
  std::error_code ignored;
  // Make everything writable again first, in case a test took permissions away.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::MakeDirectory(const std::string& relative) const {
  std::filesystem::path dir = std::filesystem::path(path_) / relative;
  // Directories that already exist are no error here.
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string ReadNativeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  // An empty file inserts nothing and sets failbit on content, but str() still returns the empty
  // string.
  content << in.rdbuf();
  return content.str();
}

void WriteNativeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << content;
}

bool NativeFileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace zota
