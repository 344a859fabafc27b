#include <windows.h>
// The header's macro would rename the file layer's own CreateFile (declared by the headers below).
#undef CreateFile

#include <optional>

#include "platform/failure.h"
#include "platform/system_file_system.h"
#include "platform/windows_errors.h"
#include "platform/windows_file_system.h"
#include "platform/windows_names.h"

namespace zota {

std::unique_ptr<FileSystem> OpenSystemFileSystem(Threads& /*threads*/) {
  // Nothing is handed to a background thread: each file flushes itself (WindowsWritableFile).
  return std::make_unique<WindowsFileSystem>();
}

namespace {

std::wstring WideCurrentDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (size == 0) windows::FailLast(".");
    if (size < path.size()) {
      path.resize(size);
      return path;
    }
    path.resize(size);
  }
}

}  // namespace

std::string CurrentWorkingDirectory() {
  const std::wstring wide = WideCurrentDirectory();
  if (std::optional<std::string> narrow = windows::NarrowName(wide)) return *narrow;
  // A directory whose name has a character outside code page 437 is still reached by its
  // short name, which has none.
  std::wstring short_name(wide.size() + 1, L'\0');
  const DWORD size =
      GetShortPathNameW(wide.c_str(), short_name.data(), static_cast<DWORD>(short_name.size()));
  if (size > 0 && size < short_name.size()) {
    short_name.resize(size);
    if (std::optional<std::string> narrow = windows::NarrowName(short_name)) return *narrow;
  }
  throw Failure(kBadFileName, ".");
}

void ChangeDirectory(const std::string& path) {
  if (!SetCurrentDirectoryW(windows::WideName(path).c_str())) windows::FailLast(path);
}

bool IsAbsolutePath(std::string_view path) {
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (!path.empty() && separator(path[0])) return true;  // also \\server\share
  const bool letter = path.size() >= 2 &&
                      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':';
}

}  // namespace zota
