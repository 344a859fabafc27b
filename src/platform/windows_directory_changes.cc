#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/directory_changes.h"
#include "platform/failure.h"
#include "platform/windows_watch_calls.h"
#include "platform/windows_watch_signals.h"

namespace zota {

namespace {

// Names made, renamed or removed, and files written or changing size in place.
constexpr DWORD kNotifyFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
// 64 KiB: the most a read of changes on a network share may take.
constexpr DWORD kBufferBytes = 64 * 1024;
constexpr UINT kCodePage = 437;  // the board's names are CP437 bytes

std::wstring Wide(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const wchar_t* text, int length) {
  if (length == 0) return std::string();
  int n = WideCharToMultiByte(kCodePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(kCodePage, 0, text, length, narrow.data(), n, nullptr, nullptr);
  return narrow;
}

// The system's own text for `error`, without its full stop, and the number.
std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string said = length > 0 ? Narrow(text, static_cast<int>(length)) : "";
  if (text != nullptr) LocalFree(text);
  while (!said.empty() &&
         (said.back() == '\r' || said.back() == '\n' || said.back() == ' ' || said.back() == '.')) {
    said.pop_back();
  }
  return (said.empty() ? "error" : said + ", error") + " " + std::to_string(error);
}

WatchRefused Refusal(DWORD error, const std::string& directory, bool reading) {
  const int code = error == ERROR_ACCESS_DENIED ? kPermissionDenied : kDeviceIoError;
  std::string reason;
  if (reading) {
    reason = "ReadDirectoryChangesW refused: " + ErrorText(error);
  } else if (error == ERROR_ACCESS_DENIED) {
    reason = "Permission denied: this user may not read it";
  } else {
    reason = ErrorText(error);
  }
  return WatchRefused(code, directory, "cannot watch " + directory + ": " + reason);
}

// The directory is not there (or is a file): waited for, not refused.
bool IsMissing(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
    case ERROR_INVALID_DRIVE:
    case ERROR_DELETE_PENDING:
      return true;
    default:
      return false;
  }
}

// Which directory a handle or a path is: a directory renamed away and another made in its
// place have the same path but not the same identity.
struct Identity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// How often Wait looks whether the watched directories are still where ZOTA.CFG names them:
// the system tells changes in a directory, not its own removal or renaming.
constexpr DWORD kLookMs = 1000;

struct Watch {
  std::wstring path;
  Identity identity;
  bool vanished = false;  // found no longer there by Wait: gone at the next Read
  HANDLE directory = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
  std::unique_ptr<DWORD[]> buffer{new DWORD[kBufferBytes / sizeof(DWORD)]};
  bool pending = false;  // a read is under way: its buffer belongs to the system
};

// False when the directory is removed (it lasts, pending its removal, until the watch lets it
// go), or its path is no longer the directory watched.
bool StillThere(const Watch& watch) {
  FILE_STANDARD_INFO standard;
  if (GetFileInformationByHandleEx(watch.directory, FileStandardInfo, &standard, sizeof standard) &&
      standard.DeletePending) {
    return false;
  }
  HANDLE handle =
      CreateFileW(watch.path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool same = GetFileInformationByHandle(handle, &info) && IdentityOf(info) == watch.identity;
  CloseHandle(handle);
  return same;
}

}  // namespace

WatchCalls::WatchCalls()
    : open_directory([](const wchar_t* path) -> void* {
        return CreateFileW(
            path, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
      }),
      read_changes([](void* directory, void* buffer, unsigned long bytes, void* overlapped) {
        return ReadDirectoryChangesW(directory, buffer, bytes, FALSE, kNotifyFilter, nullptr,
                                     static_cast<OVERLAPPED*>(overlapped), nullptr) != 0;
      }) {}

struct DirectoryChanges::System {
  explicit System(const WatchCalls* given) : calls(given != nullptr ? *given : WatchCalls()) {}
  ~System() {
    for (auto& [number, watch] : watches) Close(*watch);
  }

  // Starts the next read; false when the system refused it (GetLastError says why).
  bool Start(Watch& watch) {
    ResetEvent(watch.overlapped.hEvent);
    watch.pending =
        calls.read_changes(watch.directory, watch.buffer.get(), kBufferBytes, &watch.overlapped);
    return watch.pending;
  }
  void Close(Watch& watch) {
    if (watch.pending) {
      // The system writes into the buffer until the read is cancelled and over.
      CancelIoEx(watch.directory, &watch.overlapped);
      DWORD ignored;
      GetOverlappedResult(watch.directory, &watch.overlapped, &ignored, TRUE);
    }
    CloseHandle(watch.directory);
    CloseHandle(watch.overlapped.hEvent);
  }

  WatchCalls calls;
  // Held by pointer: the system keeps the address of each OVERLAPPED while its read runs.
  std::map<int, std::unique_ptr<Watch>> watches;
  int next = 0;
};

DirectoryChanges::DirectoryChanges(const WatchCalls* calls)
    : system_(std::make_unique<System>(calls)) {}

DirectoryChanges::~DirectoryChanges() = default;

int DirectoryChanges::Add(const std::string& directory) {
  const std::wstring path = Wide(directory);
  HANDLE handle = system_->calls.open_directory(path.c_str());
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsMissing(error)) return -1;
    throw Refusal(error, directory, false);
  }
  // Opened with backup semantics, a file opens too: a file where the directory should be is a
  // directory missing, as on Linux.
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(handle);
    return -1;
  }
  auto watch = std::make_unique<Watch>();
  watch->path = path;
  watch->identity = IdentityOf(info);
  watch->directory = handle;
  watch->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (watch->overlapped.hEvent == nullptr) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    throw Refusal(error, directory, false);
  }
  if (!system_->Start(*watch)) {
    const DWORD error = GetLastError();
    system_->Close(*watch);
    throw Refusal(error, directory, true);
  }
  const int number = system_->next++;
  system_->watches.emplace(number, std::move(watch));
  return number;
}

void DirectoryChanges::Remove(int watch) {
  auto found = system_->watches.find(watch);
  if (found == system_->watches.end()) return;
  system_->Close(*found->second);
  system_->watches.erase(found);
}

void DirectoryChanges::Read(
    const std::function<void(int watch, ChangeKind kind, std::string_view name)>& seen) {
  struct Change {
    int watch;
    ChangeKind kind;
    std::string name;
  };
  // Told after every watch is read, for `seen` may remove a watch.
  std::vector<Change> changes;
  for (auto& [number, watch] : system_->watches) {
    if (watch->vanished) {
      changes.push_back({number, ChangeKind::kGone, ""});
      continue;
    }
    if (!watch->pending) continue;
    DWORD bytes = 0;
    if (!GetOverlappedResult(watch->directory, &watch->overlapped, &bytes, FALSE)) {
      const DWORD error = GetLastError();
      if (error == ERROR_IO_INCOMPLETE) continue;
      watch->pending = false;
      if (error == ERROR_NOTIFY_ENUM_DIR) {
        // More changed than the system kept notices of.
        changes.push_back({-1, ChangeKind::kLost, ""});
        if (!system_->Start(*watch)) changes.push_back({number, ChangeKind::kGone, ""});
      } else {
        // Removed, its drive or share gone, or its handle no longer good: the directory is gone
        // as the board sees it.
        changes.push_back({number, ChangeKind::kGone, ""});
      }
      continue;
    }
    watch->pending = false;
    if (bytes == 0) {
      // The buffer overflowed: anything may have changed.
      changes.push_back({-1, ChangeKind::kLost, ""});
    } else {
      const char* at = reinterpret_cast<const char*>(watch->buffer.get());
      while (true) {
        FILE_NOTIFY_INFORMATION info;
        std::memcpy(&info, at, offsetof(FILE_NOTIFY_INFORMATION, FileName));
        std::wstring name(info.FileNameLength / sizeof(wchar_t), L'\0');
        std::memcpy(name.data(), at + offsetof(FILE_NOTIFY_INFORMATION, FileName),
                    info.FileNameLength);
        changes.push_back(
            {number, ChangeKind::kName, Narrow(name.data(), static_cast<int>(name.size()))});
        if (info.NextEntryOffset == 0) break;
        at += info.NextEntryOffset;
      }
    }
    if (!system_->Start(*watch)) changes.push_back({number, ChangeKind::kGone, ""});
  }
  for (const Change& change : changes) seen(change.watch, change.kind, change.name);
}

void DirectoryChanges::Wait(WatchSignals& signals, int timeout_ms) {
  std::vector<HANDLE> events;
  for (auto& [number, watch] : system_->watches) {
    if (watch->pending && !watch->vanished) events.push_back(watch->overlapped.hEvent);
  }
  events.push_back(static_cast<HANDLE>(signals.system().event));
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
  while (true) {
    DWORD wait = kLookMs;
    if (timeout_ms >= 0) {
      const ULONGLONG now = GetTickCount64();
      if (now >= end) return;
      wait = static_cast<DWORD>(std::min<ULONGLONG>(end - now, kLookMs));
    }
    if (WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, wait) !=
        WAIT_TIMEOUT) {
      return;
    }
    bool vanished = false;
    for (auto& [number, watch] : system_->watches) {
      if (!watch->vanished && !StillThere(*watch)) {
        watch->vanished = vanished = true;
      }
    }
    if (vanished) return;
  }
}

}  // namespace zota
