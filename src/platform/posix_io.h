// The descriptor steps of the POSIX file layer: a descriptor closed with its scope, the look at
// what it holds, and the one loop that reads and the one that writes.
#ifndef ZOTA_PLATFORM_POSIX_IO_H_
#define ZOTA_PLATFORM_POSIX_IO_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zota::posix {

// An open descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor();
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The status of the open file; Failure 75 (kPathFileAccessError) when it is a directory: one
// stands where the file should be.
struct stat CheckFile(const Descriptor& fd, const std::string& name);

// Where a read or a write is made: at the descriptor's offset, which it moves, or (any other
// value) at that position, leaving the offset alone.
constexpr off_t kAtOffset = -1;

// What a read that gives fewer bytes than asked for tells.
enum class ShortRead {
  kEnds,    // the end of the file: so for a regular file, and no read is made to be told so
  kReadOn,  // nothing: only a read that gives none is the end
};

// Reads into [buffer, buffer + n) from `position` until it is full or the file ends; returns
// how many bytes were read. `name` is for the failure of a read.
std::size_t ReadUpTo(int fd, char* buffer, std::size_t n, off_t position, ShortRead short_read,
                     const std::string& name);

// Writes the whole of `data` from `position`; a write that takes nothing is a full disk.
void WriteAll(int fd, std::string_view data, off_t position, const std::string& name);

}  // namespace zota::posix

#endif  // ZOTA_PLATFORM_POSIX_IO_H_
