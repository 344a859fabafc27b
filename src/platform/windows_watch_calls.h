// The calls of DirectoryChanges on Windows that the system may refuse, as a seam: a test hands
// in calls that refuse as a file system without change notices does. Handles and OVERLAPPED
// blocks pass as void*, so that no Windows header comes with this one.
#ifndef ZOTA_PLATFORM_WINDOWS_WATCH_CALLS_H_
#define ZOTA_PLATFORM_WINDOWS_WATCH_CALLS_H_

#include <functional>

#include "platform/directory_changes.h"

namespace zota {

// Each leaves the system's error number for GetLastError when refused.
struct WatchCalls {
  WatchCalls();  // the system's own
  // CreateFileW of the directory for watching: its handle, INVALID_HANDLE_VALUE when refused.
  std::function<void*(const wchar_t* path)> open_directory;
  // An overlapped ReadDirectoryChangesW of the names, writes and sizes in the directory.
  std::function<bool(void* directory, void* buffer, unsigned long bytes, void* overlapped)>
      read_changes;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_WINDOWS_WATCH_CALLS_H_
