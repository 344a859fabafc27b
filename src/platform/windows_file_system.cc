#include "platform/windows_file_system.h"

#include <windows.h>
// The header's macro would rename the file layer's own CreateFile; the Win32 call is named
// CreateFileW where it is meant.
#undef CreateFile

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/failure.h"
#include "platform/windows_append.h"
#include "platform/windows_errors.h"
#include "platform/windows_listing.h"
#include "platform/windows_lock.h"
#include "platform/windows_names.h"
#include "platform/windows_open.h"
#include "platform/windows_records.h"
#include "platform/windows_writable_file.h"

namespace zota {

using windows::Access;
using windows::Handle;

namespace {

FileAttributes AttributesOf(std::uint32_t attributes) {
  return {windows::KeptAttributes(attributes), 0, 0};
}

void SetPosition(const Handle& file, std::uint64_t position, const std::string& name) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) windows::FailLast(name);
}

// Reads a device (CON, a pipe) to its end, at its own position.
std::size_t ReadDevice(const Handle& file, std::string& buffer, const std::string& name) {
  std::size_t size = 0;
  for (;;) {
    if (size == buffer.size()) buffer.resize(std::max<std::size_t>(buffer.size() * 2, 4096));
    DWORD got = 0;
    const DWORD room = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - size, 1u << 30));
    if (!ReadFile(file.get(), buffer.data() + size, room, &got, nullptr)) {
      if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) break;
      windows::FailLast(name);
    }
    if (got == 0) break;
    size += got;
  }
  return size;
}

// Opens a record file for reading; an invalid handle when it is missing. A missing record file
// reads as empty and stays missing: never create another program's file.
Handle OpenRecordFile(const std::string& name) {
  const std::wstring path = windows::WideName(name);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) return Handle(file);
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return Handle();
  if (error == ERROR_ACCESS_DENIED && windows::LookAt(path, name).directory) {
    throw Failure(kPathFileAccessError, name);
  }
  windows::Fail(error, name);
}

// The failure of a move of `from` to `to`: a missing `from` names it, a missing directory of
// `to` names that.
[[noreturn]] void FailMove(DWORD error, const std::wstring& from_path, const std::string& from,
                           const std::string& to) {
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) windows::Fail(error, to);
  if (error == ERROR_PATH_NOT_FOUND && windows::LookAt(from_path, from).exists) {
    windows::Fail(error, to);
  }
  windows::Fail(error, from);
}

// The entry at `from_path`, which a rename moves: never a link.
void RefuseLinkAt(const std::wstring& path, const std::string& name) {
  windows::RefuseLink(path, name);
}

// A directory that a sync would open: 76 when it is not there, as on a system that syncs.
void CheckDirectory(const std::string& directory) {
  if (!windows::LookAt(windows::WideName(directory), directory).directory) {
    throw Failure(kPathNotFound, directory);
  }
}

}  // namespace

FileRead WindowsFileSystem::ReadFileInto(const std::string& name, Links links,
                                         std::string& buffer) {
  Handle file = windows::OpenExisting(name, Access::kRead, links);
  const windows::OpenFile open = windows::InspectOpen(file, name);
  if (!open.disk) return {ReadDevice(file, buffer, name), std::nullopt};
  // One byte more than the size, so that a file that grew meanwhile is read on; into the bytes
  // the buffer already has, so that it is grown only for a file larger than every one before.
  const std::size_t wanted = static_cast<std::size_t>(open.size) + 1;
  if (buffer.size() < wanted) buffer.resize(std::max(wanted, buffer.size() * 2));
  std::size_t size = 0;
  for (;;) {
    const std::size_t room = buffer.size() - size;
    const std::size_t got = windows::ReadAt(file, buffer.data() + size, room, size, name);
    size += got;
    if (got < room) break;
    buffer.resize(buffer.size() * 2);
  }
  return {size, AttributesOf(open.attributes)};
}

std::unique_ptr<WritableFile> WindowsFileSystem::CreateFile(const std::string& name) {
  Handle file = windows::OpenOrCreate(name, Access::kWrite, Links::kRefuse);
  if (GetFileType(file.get()) == FILE_TYPE_DISK && !SetEndOfFile(file.get())) {
    windows::FailLast(name);
  }
  return std::make_unique<WindowsWritableFile>(std::move(file), name);
}

std::unique_ptr<WritableFile> WindowsFileSystem::AppendFile(const std::string& name, Links links) {
  Handle file = windows::OpenOrCreate(name, Access::kReadWrite, links);
  const windows::OpenFile open = windows::InspectOpen(file, name);
  if (open.disk && open.size > 0) {
    // The text after a Ctrl-Z is overwritten as far as the new text reaches, not cut off, as
    // DOS did it.
    SetPosition(file, windows::AppendPosition(file, open.size, name), name);
  }
  return std::make_unique<WindowsWritableFile>(std::move(file), name);
}

std::unique_ptr<WritableFile> WindowsFileSystem::CreateNewFile(const std::string& name) {
  return std::make_unique<WindowsWritableFile>(windows::CreateAfresh(windows::WideName(name), name),
                                               name);
}

std::unique_ptr<WritableFile> WindowsFileSystem::CreateReplacement(const std::string& name,
                                                                   const std::string& replaced) {
  // Looked at before CreateNewFile, which removes what stands at `name`: the two may be one.
  const windows::Entry entry = windows::LookAt(windows::WideName(replaced), replaced);
  // As the replacing would, and before anything is written.
  if (entry.link) throw LinkRefused(replaced);
  std::unique_ptr<WritableFile> file = CreateNewFile(name);
  // A directory there is for the call that replaces it to refuse.
  if (!entry.exists || entry.directory) return file;
  try {
    file->TakeAttributes(AttributesOf(entry.attributes));
  } catch (const Failure&) {
    file.reset();
    try {
      Delete(name);
    } catch (const Failure&) {
      // The failure that stopped the creation is the one to report.
    }
    throw;
  }
  return file;
}

std::unique_ptr<RecordSource> WindowsFileSystem::OpenRecords(const std::string& name,
                                                             std::uint64_t most) {
  Handle file = OpenRecordFile(name);
  if (!file.valid()) return std::make_unique<WindowsRecords>();
  const windows::OpenFile open = windows::InspectOpen(file, name);
  if (!open.disk) throw Failure(kPathFileAccessError, name);
  const std::uint64_t size = std::min(open.size, most);
  if (size == 0) return std::make_unique<WindowsRecords>();
  return std::make_unique<WindowsRecords>(std::move(file), size, name);
}

std::size_t WindowsFileSystem::ReadRecordsAt(const std::string& name, std::uint64_t offset,
                                             char* buffer, std::size_t n) {
  Handle file = OpenRecordFile(name);
  if (!file.valid()) return 0;
  return windows::ReadAt(file, buffer, n, offset, name);
}

bool WindowsFileSystem::FileExists(const std::string& name, Spellings /*spellings*/, Links links) {
  const std::wstring path = windows::WideName(name);
  const windows::Entry entry = windows::LookAt(path, name);
  if (!entry.exists) return false;
  if (!entry.link) return !entry.directory;
  if (links == Links::kRefuse) throw LinkRefused(name);
  // What the link names, which the look at the link itself did not tell.
  HANDLE target = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  Handle closing(target);
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(target, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void WindowsFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::wstring from_path = windows::WideName(from);
  const std::wstring to_path = windows::WideName(to);
  RefuseLinkAt(from_path, from);
  // Also the same file in another letter case: to DOS, that name is taken.
  const windows::Entry target = windows::LookAt(to_path, to);
  if (target.link) throw LinkRefused(to);
  if (target.exists) throw Failure(kFileAlreadyExists, to);
  // Without MOVEFILE_REPLACE_EXISTING the move itself refuses a file made there meanwhile.
  if (!MoveFileExW(from_path.c_str(), to_path.c_str(), 0)) {
    FailMove(GetLastError(), from_path, from, to);
  }
}

void WindowsFileSystem::Replace(const std::string& from, const std::string& to) {
  const std::wstring from_path = windows::WideName(from);
  const std::wstring to_path = windows::WideName(to);
  RefuseLinkAt(from_path, from);
  const windows::Entry target = windows::LookAt(to_path, to);
  if (target.link) throw LinkRefused(to);
  windows::MoveReplacing(from_path, to_path, from, to);
}

void WindowsFileSystem::Delete(const std::string& name) {
  const std::wstring path = windows::WideName(name);
  if (windows::DeleteEntry(path)) return;
  const DWORD error = GetLastError();
  // A directory where the file should be is 75, as on every system.
  if (error == ERROR_ACCESS_DENIED && windows::LookAt(path, name).directory) {
    throw Failure(kPathFileAccessError, name);
  }
  windows::Fail(error, name);
}

std::vector<std::string> WindowsFileSystem::ListMatches(const std::string& directory,
                                                        std::string_view pattern, Links links) {
  return windows::ListDirectory(directory, {pattern}, links, windows::Listed::kUpperCased);
}

std::vector<std::string> WindowsFileSystem::ListEntries(
    const std::string& directory, std::initializer_list<std::string_view> patterns, Links links) {
  return windows::ListDirectory(directory, patterns, links, windows::Listed::kAsStored);
}

void WindowsFileSystem::SyncDirectory(const std::string& directory) { CheckDirectory(directory); }

void WindowsFileSystem::SyncFileSystem(const std::string& directory) { CheckDirectory(directory); }

void WindowsFileSystem::AppendWhole(const std::string& name, std::string_view text, Links links) {
  windows::AppendWhole(name, text, links);
}

std::unique_ptr<FileLock> WindowsFileSystem::Lock(const std::string& name, LockMode mode,
                                                  int timeout_ms) {
  return windows::LockStore(name, mode, timeout_ms);
}

std::unique_ptr<FileLock> WindowsFileSystem::LockRange(const std::string& name, std::uint64_t first,
                                                       std::uint64_t count, int timeout_ms) {
  return windows::LockBytes(name, first, count, timeout_ms);
}

}  // namespace zota
