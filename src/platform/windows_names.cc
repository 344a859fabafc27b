#include "platform/windows_names.h"

#include <windows.h>

#include "platform/failure.h"

namespace zota::windows {

namespace {

constexpr UINT kBoardCodePage = 437;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Above this, the plain form meets MAX_PATH (less the room a directory keeps for an 8.3 name).
constexpr std::size_t kLongestPlainPath = MAX_PATH - 12;
constexpr std::size_t kLongestComponent = 255;

std::wstring LongForm(const std::wstring& path, const std::string& name) {
  if (path.starts_with(L"\\\\?\\")) return path;
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) throw Failure(kBadFileName, name);
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(size);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

std::wstring WideName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) throw Failure(kBadFileName, name);
  const int length = MultiByteToWideChar(kBoardCodePage, 0, name.data(),
                                         static_cast<int>(name.size()), nullptr, 0);
  std::wstring converted(static_cast<std::size_t>(length), L'\0');
  if (length == 0 ||
      MultiByteToWideChar(kBoardCodePage, 0, name.data(), static_cast<int>(name.size()),
                          converted.data(), length) != length) {
    throw Failure(kBadFileName, name);
  }
  std::wstring wide;
  wide.reserve(converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i) {
    wchar_t c = IsSeparator(converted[i]) ? L'\\' : converted[i];
    // The two separators that open a UNC path (\\server\share) stay two.
    if (c == L'\\' && !wide.empty() && wide.back() == L'\\' && i != 1) continue;
    wide += c;
  }
  // Longer than any file system of Windows allows: the system itself would only say "not found".
  std::size_t component = 0;
  for (wchar_t c : wide) {
    component = c == L'\\' ? 0 : component + 1;
    if (component > kLongestComponent) throw Failure(kBadFileName, name);
  }
  // A root keeps its separator: "\", "C:\".
  const bool root = wide == L"\\" || (wide.size() == 3 && wide[1] == L':');
  if (wide.size() > 1 && wide.back() == L'\\' && !root) wide.pop_back();
  if (wide.size() > kLongestPlainPath) return LongForm(wide, name);
  return wide;
}

std::optional<std::string> NarrowName(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  BOOL defaulted = FALSE;
  const int length =
      WideCharToMultiByte(kBoardCodePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                          nullptr, &defaulted);
  if (length == 0 || defaulted) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kBoardCodePage, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                      length, nullptr, nullptr);
  return narrow;
}

std::string DirectoryOf(const std::string& name) {
  std::size_t separator = name.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  if (separator == 0) return name.substr(0, 1);
  return name.substr(0, separator);
}

}  // namespace zota::windows
