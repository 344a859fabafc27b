#include "platform/name_resolution.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/posix_file_system.h"

namespace zota {
namespace {

std::string Join(const std::string& directory, std::string_view entry) {
  std::string joined = directory;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += entry;
  return joined;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

// The entry of `directory` ("" for the current one) that equals `component` ignoring case; of
// several, the first in natural order. Empty when there is none.
std::string ScanForEntry(const std::string& directory, std::string_view component,
                         const std::string& name) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    throw Failure(FailureCodeForErrno(errno), name);
  }
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    std::string_view entry_name(entry->d_name);
    if (!EqualsIgnoringCase(entry_name, component)) continue;
    if (best.empty() || NaturalLess(entry_name, best)) best = entry_name;
  }
  closedir(dir);
  return best;
}

// The entry of `directory` naming `component`: as written when it exists, else as found by a
// scan. Empty when there is none.
std::string FindEntry(const std::string& directory, std::string_view component,
                      const std::string& name) {
  struct stat st;
  if (stat(Join(directory, component).c_str(), &st) == 0) return std::string(component);
  if (errno == ENOTDIR) return {};
  if (errno != ENOENT) throw Failure(FailureCodeForErrno(errno), name);
  return ScanForEntry(directory, component, name);
}

std::vector<std::string_view> Components(std::string_view native) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start < native.size()) {
    std::size_t end = native.find('/', start);
    if (end == std::string_view::npos) end = native.size();
    if (end > start) parts.push_back(native.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::string NativeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw Failure(kBadFileName, name);
  std::string native;
  native.reserve(name.size());
  for (char c : name) {
    if (c == '\\') c = '/';
    if (c == '/' && !native.empty() && native.back() == '/') continue;
    native += c;
  }
  if (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

ResolvedName ResolveName(const std::string& native, const std::string& name) {
  std::vector<std::string_view> parts = Components(native);
  std::string base = native.front() == '/' ? "/" : "";
  std::size_t first = 0;
  if (parts.size() > 1) {
    std::string directory = native.substr(0, native.rfind('/'));
    if (directory.empty()) directory = "/";
    if (IsDirectory(directory)) {
      base = directory;
      first = parts.size() - 1;
    }
  }
  for (std::size_t i = first; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string entry = FindEntry(base, parts[i], name);
    if (entry.empty()) {
      return {Join(base, parts[i]), last ? Lookup::kFileMissing : Lookup::kDirectoryMissing};
    }
    base = Join(base, entry);
    if (!last && !IsDirectory(base)) return {base, Lookup::kDirectoryMissing};
  }
  return {base, Lookup::kFound};
}

}  // namespace zota
