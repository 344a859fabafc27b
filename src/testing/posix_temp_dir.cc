/*
 * Creates a new, uniquely named directory under the system's temporary directory.
 */
#include <stdlib.h>

#include <stdexcept>

#include "testing/temp_dir.h"

namespace zota {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zota-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp has replaced the X's in place.
  path_ = pattern;
}

}  // namespace zota
