#include <windows.h>

#include <atomic>
#include <random>
#include <stdexcept>
#include <string>

#include "testing/temp_dir.h"
#include "testing/windows_wide_text.h"

namespace zota {

// CreateDirectoryW fails on a name that is there, so a name taken by another test (or another
// process) is passed over, as mkdtemp does. The name is as long as mkdtemp's, so that paths in
// the tests' screens stay within a row as they do on Linux (the temporary directory itself is
// long enough already).
TempDir::TempDir() {
  static std::atomic<unsigned> next{0};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937 random(GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ next++);
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  if (n == 0 || n > MAX_PATH) throw std::runtime_error("GetTempPathW failed");
  const std::wstring base(buffer, n);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::wstring name = base + L"zota-test-";
    for (int i = 0; i < 6; ++i) name += static_cast<wchar_t>(kLetters[random() % 36]);
    if (CreateDirectoryW(name.c_str(), nullptr)) {
      path_ = NarrowText(name);
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary directory");
}

}  // namespace zota
