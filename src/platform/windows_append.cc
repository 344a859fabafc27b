#include "platform/windows_append.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/end_of_file_mark.h"
#include "platform/failure.h"
#include "platform/windows_errors.h"
#include "platform/windows_names.h"
#include "platform/windows_writable_file.h"

namespace zota::windows {

std::uint64_t AppendPosition(const Handle& file, std::uint64_t size, const std::string& name) {
  const std::uint64_t start = size > kEndOfFileMarkWindow ? size - kEndOfFileMarkWindow : 0;
  char tail[kEndOfFileMarkWindow];
  const std::size_t got = ReadAt(file, tail, static_cast<std::size_t>(size - start), start, name);
  const char* ctrl_z = static_cast<const char*>(std::memchr(tail, kEndOfFileMark, got));
  return ctrl_z == nullptr ? size : start + static_cast<std::uint64_t>(ctrl_z - tail);
}

namespace {

// The byte that appends hold alone among themselves, far past any data: the system's locks keep
// other handles from the bytes they cover, and a reader must never be kept from the file.
constexpr std::uint64_t kAppendByte = std::uint64_t{1} << 62;

OVERLAPPED AtAppendByte() {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(kAppendByte);
  at.OffsetHigh = static_cast<DWORD>(kAppendByte >> 32);
  return at;
}

// The file an append writes to, open and held alone from finding its end to its flush. The
// byte is unlocked before the handle closes: Windows frees a closed handle's locks only when it
// gets round to it, and the append that waits next should not wait for that.
struct HeldFile {
  HeldFile() = default;
  HeldFile(HeldFile&&) = default;
  HeldFile& operator=(HeldFile&&) = default;
  ~HeldFile() { LetGo(); }

  void LetGo() {
    if (locked && file.valid()) {
      OVERLAPPED at = AtAppendByte();
      UnlockFileEx(file.get(), 0, 1, 0, &at);
    }
    locked = false;
    file = Handle();
  }

  Handle file;
  std::wstring path;
  bool created = false;
  bool locked = false;
  OpenFile open;
};

// True while the file open as `open` stands at `path`: while this run waited for it, another
// may have put a copy in its place (below) or removed the file it had made (its append failed).
bool StandsAt(const std::wstring& path, const OpenFile& open, const std::string& name) {
  HANDLE now = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (now == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_ACCESS_DENIED) return false;
    Fail(error, name);
  }
  Handle closing(now);
  const OpenFile there = InspectOpen(closing, name);
  return there.identity == open.identity && there.volume == open.volume;
}

// Opens the file, or creates it, and holds it. Log-offs on other nodes append to the same error
// log, and two reports may run at once: each append holds the file alone, or one would write
// over the other.
HeldFile OpenAndHold(const std::string& name, Links links) {
  const std::wstring path = WideName(name);
  for (;;) {
    HeldFile held;
    held.file = OpenOrCreate(name, Access::kReadWrite, links, &held.created);
    held.path = path;
    if (GetFileType(held.file.get()) == FILE_TYPE_DISK) {
      OVERLAPPED at = AtAppendByte();
      if (!LockFileEx(held.file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) FailLast(name);
      held.locked = true;
    }
    held.open = InspectOpen(held.file, name);
    if (!held.open.disk || StandsAt(path, held.open, name)) return held;
  }
}

void SetLength(const Handle& file, std::uint64_t size, const std::string& name) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
    FailLast(name);
  }
}

// An append to a file that has other names: the file's content with the text written at
// `position`, in a copy under the file's working name (NAME.WRK) that takes the file's
// attributes, flushed, moved over the file. The file itself, and so each of its other names,
// keeps what it held; a failure leaves it in its place. The file stays held throughout: a run
// that waits for it finds the copy in its place afterwards and opens that.
void AppendToCopy(HeldFile& held, std::uint64_t position, const std::string& name,
                  std::string_view text) {
  std::string content(static_cast<std::size_t>(held.open.size), '\0');
  if (ReadAt(held.file, content.data(), content.size(), 0, name) != content.size()) {
    Fail(ERROR_READ_FAULT, name);
  }
  const auto at = static_cast<std::size_t>(position);
  std::string appended = content.substr(0, at);
  appended += text;
  if (content.size() > at + text.size()) appended.append(content, at + text.size());
  const std::wstring working = held.path + L".WRK";
  try {
    Handle copy = CreateAfresh(working, name);
    GiveAttributes(copy, held.open.attributes, name);
    WriteAll(copy, appended, 0, name);
    Flush(copy, name);
    copy = Handle();
    // The system moves nothing over a file open elsewhere, this run's own handle included: the
    // file is let go just before the move, which another append that takes it in between holds
    // off (as it would any replace) until it is done.
    held.LetGo();
    MoveReplacing(working, held.path, name, name);
  } catch (const Failure&) {
    DeleteEntry(working);
    throw;
  }
}

// A device (a printer, NUL) has no position to write at and nothing to put back.
void AppendToDevice(Handle file, const std::string& name, std::string_view text) {
  WindowsWritableFile device(std::move(file), name);
  device.Append(text);
  device.Close();
}

}  // namespace

void AppendWhole(const std::string& name, std::string_view text, Links links) {
  HeldFile held = OpenAndHold(name, links);
  if (!held.open.disk) {
    AppendToDevice(std::move(held.file), name, text);
    return;
  }
  const std::uint64_t size = held.open.size;
  const std::uint64_t position = size > 0 ? AppendPosition(held.file, size, name) : 0;
  if (links == Links::kRefuse && held.open.links > 1) {
    AppendToCopy(held, position, name, text);
    return;
  }
  // The bytes from the Ctrl-Z on, which the append writes over.
  std::string overwritten(static_cast<std::size_t>(size - position), '\0');
  if (ReadAt(held.file, overwritten.data(), overwritten.size(), position, name) !=
      overwritten.size()) {
    Fail(ERROR_READ_FAULT, name);
  }
  try {
    WriteAll(held.file, text, position, name);
    Flush(held.file, name);
  } catch (const Failure&) {
    // As it was: a failed write may have reached the file in part, and so may one whose flush
    // failed. Nothing better can be done when this fails too; the first failure is the one told.
    if (held.created) {
      // Removed while still held: a run waiting for it then finds it gone, and makes its own.
      DeleteEntry(held.path);
    } else {
      try {
        WriteAll(held.file, overwritten, position, name);
      } catch (const Failure&) {
        // The new length still takes off what the append added past the old end.
      }
      try {
        SetLength(held.file, size, name);
        FlushFileBuffers(held.file.get());
      } catch (const Failure&) {
        // The first failure is the one to report.
      }
    }
    throw;
  }
}

}  // namespace zota::windows
