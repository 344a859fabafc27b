/*
 * Checks a name, then rebuilds it byte by byte with single "/" separators.
 */
#include "platform/name_resolution.h"

#include "platform/failure.h"

namespace zota {

std::string NativeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw Failure(kBadFileName, name);
  std::string native;
  native.reserve(name.size());
  for (char c : name) {
    if (c == '\\') c = '/';
    if (c == '/' && !native.empty() && native.back() == '/') continue;
    native += c;
  }
  // The size test keeps the root: "\\" has become "/" here and must not end up empty.
  if (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

}  // namespace zota
