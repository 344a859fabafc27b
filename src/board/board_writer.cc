/*
 * Writes a board's files and changes them as its users log on and read. CreateBoard writes every
 * file whole from a BoardShape, while LogOn and ReadMessages overwrite one record in place. The
 * functions share no state but the files themselves, where a user's pointer is found by position:
 * user number less one, times the record length. All file access goes through FileHandle, whose
 * failures are thrown as BoardError with the path and the system's reason.
 */
#include "board/board_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "board/board_names.h"
#include "board/board_random.h"
#include "board/board_records.h"

namespace zota::board {
namespace {

std::string PathIn(const std::string& dir, std::string_view name) {
  return (std::filesystem::path(dir) / name).string();
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw BoardError("cannot " + what + " " + path + ": " + std::strerror(error));
}

// Closes the descriptor on every way out.
class FileHandle {
 public:
  FileHandle(const std::string& path, int flags, const char* what) : path_(path) {
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail(what, path, errno);
  }
  // Can't report a failed close, so the functions that write call Close themselves; this serves
  // reading and the way out after an exception.
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // pwrite may take only part of the bytes or be interrupted by a signal, so the loop goes on from
  // what is done until all are written.
  void WriteAt(const std::string& bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                           offset + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail("write", path_, errno);
      done += static_cast<std::size_t>(n);
    }
  }

  // Up to `length` bytes from `offset`; what lies beyond the end reads as zeros.
  std::string ReadAt(std::size_t length, off_t offset) {
    // Filled with zeros beforehand, so a record the file is too short to hold decodes as pointer
    // 0.
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
      ssize_t n =
          ::pread(fd_, bytes.data() + done, length - done, offset + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail("read", path_, errno);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return bytes;
  }

  void Close() {
    int fd = fd_;
    // Cleared before the close is checked: if Fail throws, the destructor must not close the same
    // number again, as it may by then belong to another file.
    fd_ = -1;
    // Some file systems report a failed write only at close, hence the "write" in the message.
    if (::close(fd) != 0) Fail("write", path_, errno);
  }

 private:
  std::string path_;
  int fd_;
};

// O_TRUNC drops the old contents, so a smaller board leaves no records of a larger one at the end
// of the file.
void WriteWholeFile(const std::string& path, const std::string& bytes) {
  FileHandle file(path, O_WRONLY | O_CREAT | O_TRUNC, "write");
  file.WriteAt(bytes, 0);
  file.Close();
}

// Each conference draws from its own stream, so its pointers stay the same however many
// conferences the board has.
std::string LastReadContents(const BoardShape& shape, int conference) {
  BoardRandom random = StreamFor(shape.seed, static_cast<std::uint64_t>(conference));
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(shape.users) * kLastReadRecordLength);
  for (int user = 1; user <= shape.users; ++user) {
    // Below(100) gives 0 to 99, so 30 percent means a draw of 0 to 29; 0 never passes and 100
    // always does.
    bool positive = random.Below(100) < static_cast<std::uint64_t>(shape.positive_percent);
    // Drawn even when the pointer will be 0, so each user takes exactly two draws. Another
    // percentage then changes which pointers are 0 but not the values of the rest.
    std::uint64_t value = random.Below(static_cast<std::uint64_t>(shape.max_pointer));
    // The draw is 0 to max_pointer - 1; adding 1 gives 1 to max_pointer.
    AppendFixed32(bytes, positive ? static_cast<std::int32_t>(value + 1) : 0);
  }
  return bytes;
}

}  // namespace

void CreateBoard(const std::string& dir, const BoardShape& shape) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw BoardError("cannot create directory " + dir + ": " + error.message());

  std::string conferences;
  for (int c = 1; c <= shape.conferences; ++c) conferences += ConferenceRecord(ConferenceName(c));
  WriteWholeFile(PathIn(dir, kConferenceFile), conferences);

  UserNames names(shape.seed);
  std::string users;
  users.reserve(static_cast<std::size_t>(shape.users) * kUserRecordLength);
  for (int u = 1; u <= shape.users; ++u) users += UserRecord(names.Name(u));
  WriteWholeFile(PathIn(dir, kUserFile), users);

  for (int c = 1; c <= shape.conferences; ++c) {
    WriteWholeFile(PathIn(dir, LastReadFileBaseName(c)), LastReadContents(shape, c));
  }
  // A new board has user 1 on line until LogOn names another.
  WriteWholeFile(PathIn(dir, kWhoIsOnFile), WhoIsOnRecord(1));
}

// Opened without O_TRUNC, so only the first record changes and any after it stay.
void LogOn(const std::string& dir, int user) {
  FileHandle file(PathIn(dir, kWhoIsOnFile), O_WRONLY | O_CREAT, "write");
  file.WriteAt(WhoIsOnRecord(user), 0);
  file.Close();
}

std::int32_t ReadMessages(const std::string& dir, int user, int conference, std::int32_t count) {
  std::string path = PathIn(dir, LastReadFileBaseName(conference));
  FileHandle file(path, O_RDWR | O_CREAT, "write");
  off_t offset = static_cast<off_t>(user - 1) * kLastReadRecordLength;
  std::int32_t old_pointer = DecodeFixed32(file.ReadAt(kLastReadRecordLength, offset).data());
  // Added in 64 bits so that passing the limit can be seen: 2147483640 and 10 make 2147483650,
  // which 32 bits can't hold. A negative pointer counts as 0.
  std::int64_t moved = std::int64_t{old_pointer > 0 ? old_pointer : 0} + count;
  // Checked before anything is written, so the old pointer stays when the new one would not fit.
  if (moved > std::numeric_limits<std::int32_t>::max()) {
    throw BoardError("the pointer of user " + std::to_string(user) + " in " + path +
                     " would pass 2147483647");
  }
  std::string record;
  AppendFixed32(record, static_cast<std::int32_t>(moved));
  // Writing past the end leaves zeros in between: the users there have read nothing.
  file.WriteAt(record, offset);
  file.Close();
  return static_cast<std::int32_t>(moved);
}

std::int32_t PointerOf(const std::string& dir, int user, int conference) {
  std::string path = PathIn(dir, LastReadFileBaseName(conference));
  // A conference nobody has read in may have no file yet; that means pointer 0, where opening it
  // would throw.
  if (!std::filesystem::exists(path)) return 0;
  FileHandle file(path, O_RDONLY, "read");
  off_t offset = static_cast<off_t>(user - 1) * kLastReadRecordLength;
  return DecodeFixed32(file.ReadAt(kLastReadRecordLength, offset).data());
}

}  // namespace zota::board
