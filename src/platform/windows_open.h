// Opening files by the board's names on Windows: every open shares read, write and delete, a
// link (a reparse point that stands for another name) refused where the call refuses links, and
// the one look at what stands at a name.
#ifndef ZOTA_PLATFORM_WINDOWS_OPEN_H_
#define ZOTA_PLATFORM_WINDOWS_OPEN_H_

#include <cstdint>
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace zota::windows {

// An open file handle (a HANDLE, kept out of the header), closed when it goes out of scope.
class Handle {
 public:
  Handle() = default;
  explicit Handle(void* handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept;
  ~Handle();
  void* get() const { return handle_; }
  bool valid() const;
  void* Release();

 private:
  void* handle_ = nullptr;
};

// What stands at a name, from one look.
struct Entry {
  bool exists = false;
  bool directory = false;
  bool link = false;  // a symbolic link, a junction or another reparse point for another name
  std::uint32_t attributes = 0;
};
// Failure naming `name` when the look fails for another reason than the name's absence.
Entry LookAt(const std::wstring& path, const std::string& name);
// Raises LinkRefused naming `name` when a link stands at `path`.
void RefuseLink(const std::wstring& path, const std::string& name);

// What an open file is.
struct OpenFile {
  std::uint64_t size = 0;
  std::uint32_t attributes = 0;
  std::uint32_t links = 1;  // the number of its hard links
  std::uint64_t identity = 0;
  std::uint32_t volume = 0;
  bool disk = true;  // false for a device (NUL, CON, a printer)
};
OpenFile InspectOpen(const Handle& file, const std::string& name);

// The access an open asks for.
enum class Access { kRead, kWrite, kReadWrite };

// Opens an existing file; Failure 53 or 76 when it is missing, 75 when a directory stands there,
// LinkRefused with Links::kRefuse when a link does.
Handle OpenExisting(const std::string& name, Access access, Links links);
// Opens the file, creating it when missing (it is then `*created`, when given).
Handle OpenOrCreate(const std::string& name, Access access, Links links, bool* created = nullptr);
// Creates the file at `path` with CREATE_NEW, removing first what stands there (a link itself,
// never what it names); `name` is for failures. Another run may make the same file in between
// (two log-ons on two nodes write ZOTA.WHO at once): its file is removed in turn, and the later
// of the two is the one that stays.
Handle CreateAfresh(const std::wstring& path, const std::string& name);
// Deletes the entry at `path`, a read-only one too (as a rename over it would replace it);
// false with the error set (GetLastError) when it cannot.
bool DeleteEntry(const std::wstring& path);

// Moves `from` over `to` in one step (MoveFileExW replacing, written through). A program that
// holds `to` open refuses the move: it is tried again for a second, then is failure 70 naming
// `to_name`; other failures name `from_name`, or `to_name` for a missing directory of `to`.
void MoveReplacing(const std::wstring& from, const std::wstring& to, const std::string& from_name,
                   const std::string& to_name);

// The file attributes a replacement takes over: read-only, hidden, system and archive.
std::uint32_t KeptAttributes(std::uint32_t attributes);
// Gives the open file `attributes` (KeptAttributes of them).
void GiveAttributes(const Handle& file, std::uint32_t attributes, const std::string& name);

// Reads up to `n` bytes at `offset`; returns how many were read (fewer at the end of the file).
std::size_t ReadAt(const Handle& file, char* buffer, std::size_t n, std::uint64_t offset,
                   const std::string& name);
// Writes the whole of `data` at `offset`, or at the file's position with kAtPosition.
constexpr std::uint64_t kAtPosition = ~std::uint64_t{0};
void WriteAll(const Handle& file, std::string_view data, std::uint64_t offset,
              const std::string& name);
// FlushFileBuffers, for a file on a disk.
void Flush(const Handle& file, const std::string& name);

}  // namespace zota::windows

#endif  // ZOTA_PLATFORM_WINDOWS_OPEN_H_
