#include "platform/windows_listing.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/windows_errors.h"
#include "platform/windows_names.h"
#include "platform/windows_open.h"

namespace zota::windows {

namespace {

class Search {
 public:
  explicit Search(HANDLE search) : search_(search) {}
  ~Search() { FindClose(search_); }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

 private:
  HANDLE search_;
};

bool IsLink(const WIN32_FIND_DATAW& found) {
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         IsReparseTagNameSurrogate(found.dwReserved0);
}

}  // namespace

std::vector<std::string> ListDirectory(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links, Listed listed) {
  std::wstring wide = WideName(directory);
  if (wide.back() != L'\\') wide += L'\\';
  wide += L'*';
  WIN32_FIND_DATAW found;
  // No short names asked for, and the entries fetched in large blocks: one listing of a
  // directory of many tally files costs as few calls as the system allows.
  HANDLE search = FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return {};  // not even "." (a drive's root)
    // A file where the directory should be fails as "invalid name" or "not a directory", as the
    // system has it: it is a directory missing, 76, as on every system.
    if (!LookAt(WideName(directory), directory).directory) {
      throw Failure(kPathNotFound, directory);
    }
    Fail(error, directory);
  }
  Search closing(search);
  auto matches = [&](std::string_view name) {
    for (std::string_view pattern : patterns) {
      if (MatchesDosPattern(name, pattern)) return true;
    }
    return false;
  };
  std::vector<std::string> names;
  do {
    if (found.cFileName[0] == L'.') continue;
    const bool link = IsLink(found);
    if (!link && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    // A name with a character outside code page 437 is none the board or the program made.
    std::optional<std::string> name = NarrowName(found.cFileName);
    if (!name || !matches(*name)) continue;
    if (link && links == Links::kRefuse) throw LinkRefused(JoinName(directory, *name));
    // A link to a directory is taken as it stands only where links are refused.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    names.push_back(listed == Listed::kAsStored ? std::move(*name) : ToUpperAscii(*name));
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) Fail(error, directory);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  if (listed == Listed::kUpperCased)
    names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace zota::windows
