/*
 * Reads and writes a file at explicit byte offsets through one Win32 handle, opened in the
 * constructor and closed by Close or the destructor. Each transfer carries its own offset in an
 * OVERLAPPED block, so none depends on where an earlier one stopped. Transfers loop until the
 * range is done or, for reads, the file ends. A refused open, transfer or explicit Close becomes a
 * PositionedFileError naming the action, the path and the reason.
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/positioned_file.h"

namespace zota {

namespace {

// The reasons zota-board meets worded as on Linux, so that its messages read the same; the
// system's own text for the rest.
std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    default:
      break;
  }
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address here,
  // hence the cast and the LocalFree below.
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string said = length > 0 ? std::string(text, length) : "";
  if (text != nullptr) LocalFree(text);
  // System texts end in a full stop and a line break: "The parameter is incorrect.\r\n" for 87
  // becomes "The parameter is incorrect, error 87".
  while (!said.empty() && (said.back() == '\r' || said.back() == '\n' || said.back() == '.')) {
    said.pop_back();
  }
  return (said.empty() ? "error" : said + ", error") + " " + std::to_string(error);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, DWORD error) {
  throw PositionedFileError("cannot " + what + " " + path + ": " + Reason(error));
}

// Named as zota-board's other steps (std::filesystem) name files: in the ANSI code page.
std::wstring Wide(const std::string& text) {
  // The first call only measures. The length is passed explicitly, so no terminator is counted in
  // `n`.
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// Splits the offset into 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return at;
}

}  // namespace

struct PositionedFile::System {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

PositionedFile::PositionedFile(const std::string& path, Mode mode, const char* what)
    : path_(path), system_(std::make_unique<System>()) {
  DWORD access = GENERIC_WRITE;
  // OPEN_ALWAYS creates a missing file but keeps the contents of an existing one; only kWriteAnew
  // empties it.
  DWORD disposition = OPEN_ALWAYS;
  switch (mode) {
    case Mode::kRead:
      access = GENERIC_READ;
      disposition = OPEN_EXISTING;
      break;
    case Mode::kWrite:
      break;
    case Mode::kReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    case Mode::kWriteAnew:
      disposition = CREATE_ALWAYS;
      break;
  }
  // Shared every way, as the board shares its files with the nodes and with zota.
  system_->handle = CreateFileW(Wide(path).c_str(), access,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (system_->handle == INVALID_HANDLE_VALUE) Fail(what, path, GetLastError());
}

PositionedFile::~PositionedFile() {
  if (system_->handle != INVALID_HANDLE_VALUE) CloseHandle(system_->handle);
}

void PositionedFile::WriteAt(const std::string& bytes, std::int64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
    // A DWORD holds 32 bits, so a longer transfer is asked for in pieces of at most 1 GiB.
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(system_->handle, bytes.data() + done, ask, &n, &at)) {
      Fail("write", path_, GetLastError());
    }
    done += n;
  }
}

std::string PositionedFile::ReadAt(std::size_t length, std::int64_t offset) {
  // The result has `length` bytes even when the file ends sooner: the unread tail stays zero.
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
    DWORD n = 0;
    if (!ReadFile(system_->handle, bytes.data() + done, ask, &n, &at)) {
      const DWORD error = GetLastError();
      // With an OVERLAPPED offset, a read starting at or past the end fails with this error
      // instead of returning zero bytes.
      if (error == ERROR_HANDLE_EOF) break;
      Fail("read", path_, error);
    }
    if (n == 0) break;
    done += n;
  }
  return bytes;
}

void PositionedFile::Close() {
  HANDLE handle = system_->handle;
  // Cleared before closing, so that the destructor does not close the handle again, even when Fail
  // throws.
  system_->handle = INVALID_HANDLE_VALUE;
  if (!CloseHandle(handle)) Fail("write", path_, GetLastError());
}

}  // namespace zota
