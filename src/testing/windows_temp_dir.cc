#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "testing/temp_dir.h"
#include "testing/windows_wide_text.h"

namespace zota {

// CreateDirectoryW fails on a name that is there, so a name taken by another test (or another
// process) is passed over, as mkdtemp does.
TempDir::TempDir() {
  static std::atomic<unsigned> next{0};
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  if (n == 0 || n > MAX_PATH) throw std::runtime_error("GetTempPathW failed");
  const std::wstring base(buffer, n);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring name = base + L"zota-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(next++) + L"-" + std::to_wstring(GetTickCount());
    if (CreateDirectoryW(name.c_str(), nullptr)) {
      path_ = NarrowText(name);
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary directory");
}

}  // namespace zota
