#include "platform/windows_open.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/failure.h"
#include "platform/windows_errors.h"
#include "platform/windows_names.h"

namespace zota::windows {

namespace {

// A reader never makes a log-off's replace fail, nor the board's own writes and renames.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Tries for a file that another run removes and makes at the same moment: about a second.
constexpr int kAttempts = 1000;
constexpr int kAttemptsBeforeSleeping = 8;

// Reparse points that stand for another name (symbolic links, junctions) are links; others
// (deduplicated or cloud files) are the file itself.
bool IsLinkTag(DWORD tag) { return IsReparseTagNameSurrogate(tag); }

DWORD DesiredAccess(Access access) {
  switch (access) {
    case Access::kRead:
      return GENERIC_READ;
    case Access::kWrite:
      return GENERIC_WRITE;
    case Access::kReadWrite:
      break;
  }
  return GENERIC_READ | GENERIC_WRITE;
}

// How long a replace waits for a program that holds the file it replaces open.
constexpr auto kReplaceRetryTime = std::chrono::seconds(1);
constexpr auto kReplaceRetryInterval = std::chrono::milliseconds(10);

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// True when the open file is a link itself (opened with FILE_FLAG_OPEN_REPARSE_POINT).
bool OpenedLink(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  return IsLinkTag(tag.ReparseTag);
}

// The failure of an open: a directory where the file should be is 75, as on every system.
[[noreturn]] void FailOpen(DWORD error, const std::wstring& path, const std::string& name) {
  if (error == ERROR_ACCESS_DENIED && LookAt(path, name).directory) {
    throw Failure(kPathFileAccessError, name);
  }
  Fail(error, name);
}

HANDLE Open(const std::wstring& path, Access access, DWORD disposition, Links links) {
  const DWORD flags =
      FILE_ATTRIBUTE_NORMAL | (links == Links::kRefuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  return CreateFileW(path.c_str(), DesiredAccess(access), kShareAll, nullptr, disposition, flags,
                     nullptr);
}

// Opens `path` as `links` says: a link refused, or followed to what it names.
Handle OpenChecked(const std::wstring& path, Access access, DWORD disposition, Links links,
                   const std::string& name) {
  HANDLE file = Open(path, access, disposition, links);
  if (file == INVALID_HANDLE_VALUE) FailOpen(GetLastError(), path, name);
  const DWORD opened = GetLastError();
  if (links == Links::kRefuse && GetFileType(file) == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      const bool link = OpenedLink(file);
      CloseHandle(file);
      if (link) throw LinkRefused(name);
      // Another kind of reparse point is the file itself, read through its filter.
      file = Open(path, access, OPEN_EXISTING, Links::kFollow);
      if (file == INVALID_HANDLE_VALUE) FailOpen(GetLastError(), path, name);
    }
  }
  SetLastError(opened);
  return Handle(file);
}

}  // namespace

Handle& Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    if (valid()) CloseHandle(handle_);
    handle_ = other.Release();
  }
  return *this;
}

Handle::~Handle() {
  if (valid()) CloseHandle(handle_);
}

bool Handle::valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

void* Handle::Release() { return std::exchange(handle_, nullptr); }

Entry LookAt(const std::wstring& path, const std::string& name) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (IsMissing(error) || error == ERROR_INVALID_NAME) return {};
    Fail(error, name);
  }
  Entry entry{true, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, false, attributes};
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    // A reparse point whose kind cannot be told is taken for a link: refusing one too many is
    // safe, writing through one is not.
    entry.link = true;
    if (search != INVALID_HANDLE_VALUE) {
      entry.link = IsLinkTag(found.dwReserved0);
      FindClose(search);
    }
  }
  return entry;
}

void RefuseLink(const std::wstring& path, const std::string& name) {
  if (LookAt(path, name).link) throw LinkRefused(name);
}

OpenFile InspectOpen(const Handle& file, const std::string& name) {
  OpenFile open;
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    open.disk = false;
    return open;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info)) FailLast(name);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw Failure(kPathFileAccessError, name);
  }
  open.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  open.attributes = info.dwFileAttributes;
  open.links = info.nNumberOfLinks;
  open.identity = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  open.volume = info.dwVolumeSerialNumber;
  return open;
}

Handle OpenExisting(const std::string& name, Access access, Links links) {
  return OpenChecked(WideName(name), access, OPEN_EXISTING, links, name);
}

Handle OpenOrCreate(const std::string& name, Access access, Links links, bool* created) {
  Handle file = OpenChecked(WideName(name), access, OPEN_ALWAYS, links, name);
  if (created != nullptr) *created = GetLastError() != ERROR_ALREADY_EXISTS;
  return file;
}

Handle CreateAfresh(const std::wstring& path, const std::string& name) {
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt >= kAttemptsBeforeSleeping) Sleep(attempt < 2 * kAttemptsBeforeSleeping ? 0 : 1);
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) return Handle(file);
    error = GetLastError();
    // A file deleted while another run still has it open keeps its name until that run closes
    // it: the create is refused meanwhile, and tried again.
    const bool stands = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                        (error == ERROR_ACCESS_DENIED && LookAt(path, name).exists);
    if (!stands) break;
    if (LookAt(path, name).directory) FailOpen(ERROR_ACCESS_DENIED, path, name);
    if (!DeleteEntry(path) && !IsMissing(GetLastError()) && GetLastError() != ERROR_ACCESS_DENIED) {
      FailLast(name);
    }
  }
  FailOpen(error, path, name);
}

bool DeleteEntry(const std::wstring& path) {
  if (DeleteFileW(path.c_str())) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (!SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) return false;
  if (DeleteFileW(path.c_str())) return true;
  const DWORD error = GetLastError();
  SetFileAttributesW(path.c_str(), attributes);
  SetLastError(error);
  return false;
}

void MoveReplacing(const std::wstring& from, const std::wstring& to, const std::string& from_name,
                   const std::string& to_name) {
  const Entry target = LookAt(to, to_name);
  auto fail = [&](DWORD error) {
    if (error == ERROR_PATH_NOT_FOUND && LookAt(from, from_name).exists) Fail(error, to_name);
    Fail(error, from_name);
  };
  // A rename replaces a read-only file on every other system, and the replacement carries the
  // bit on (CreateReplacement), so the bit of the file replaced does not stop it here.
  bool cleared = false;
  const auto deadline = std::chrono::steady_clock::now() + kReplaceRetryTime;
  for (;;) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
      if (cleared) SetFileAttributesW(to.c_str(), target.attributes);
      fail(error);
    }
    if (error == ERROR_ACCESS_DENIED && !cleared && target.exists && !target.directory &&
        (target.attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      cleared =
          SetFileAttributesW(to.c_str(), target.attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) != 0;
      if (cleared) continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (cleared) SetFileAttributesW(to.c_str(), target.attributes);
      if (target.exists) Fail(error, to_name);
      fail(error);
    }
    std::this_thread::sleep_for(kReplaceRetryInterval);
  }
}

std::uint32_t KeptAttributes(std::uint32_t attributes) {
  return attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                       FILE_ATTRIBUTE_ARCHIVE);
}

void GiveAttributes(const Handle& file, std::uint32_t attributes, const std::string& name) {
  FILE_BASIC_INFO basic{};  // times left as they are (zero)
  basic.FileAttributes = KeptAttributes(attributes);
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic)) {
    FailLast(name);
  }
}

std::size_t ReadAt(const Handle& file, char* buffer, std::size_t n, std::uint64_t offset,
                   const std::string& name) {
  std::size_t done = 0;
  while (done < n) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
    OVERLAPPED at{};
    const std::uint64_t position = offset + done;
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer + done, chunk, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      FailLast(name);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void WriteAll(const Handle& file, std::string_view data, std::uint64_t offset,
              const std::string& name) {
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    if (!WriteFile(file.get(), data.data(), chunk, &written,
                   offset == kAtPosition ? nullptr : &at)) {
      FailLast(name);
    }
    if (written == 0) Fail(ERROR_DISK_FULL, name);
    data.remove_prefix(written);
    if (offset != kAtPosition) offset += written;
  }
}

void Flush(const Handle& file, const std::string& name) {
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return;
  if (!FlushFileBuffers(file.get())) FailLast(name);
}

}  // namespace zota::windows
