#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/name_resolution.h"
#include "platform/posix_errors.h"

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

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Called for every entry of a directory being scanned: no allocation.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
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

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

enum class Probe { kFound, kAbsent, kNoDirectory };

Probe Exists(const std::string& directory, std::string_view entry, const std::string& name) {
  struct stat st;
  if (stat(Join(directory, entry).c_str(), &st) == 0) return Probe::kFound;
  if (errno == ENOTDIR) return Probe::kNoDirectory;
  if (errno != ENOENT) throw Failure(FailureCodeForErrno(errno), name);
  return Probe::kAbsent;
}

// The entry of `directory` naming `component`: as written, else in upper case, else in lower
// case (a board's files copied from DOS come in one or the other), else, where `spellings`
// allows, any spelling found by a scan. Empty when there is none.
std::string FindEntry(const std::string& directory, std::string_view component, Spellings spellings,
                      const std::string& name) {
  Probe as_written = Exists(directory, component, name);
  if (as_written == Probe::kFound) return std::string(component);
  if (as_written == Probe::kNoDirectory) return {};
  for (std::string spelling : {ToUpperAscii(component), LowerAscii(component)}) {
    if (spelling != component && Exists(directory, spelling, name) == Probe::kFound) {
      return spelling;
    }
  }
  if (spellings == Spellings::kCommon) return {};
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

ResolvedName ResolveName(const std::string& native, Spellings spellings, const std::string& name) {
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
    std::string entry = FindEntry(base, parts[i], last ? spellings : Spellings::kAll, name);
    if (entry.empty()) {
      return {Join(base, parts[i]), last ? Lookup::kFileMissing : Lookup::kDirectoryMissing};
    }
    base = Join(base, entry);
    if (!last && !IsDirectory(base)) return {base, Lookup::kDirectoryMissing};
  }
  return {base, Lookup::kFound};
}

}  // namespace zota
