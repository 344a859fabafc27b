/*
 * Makes and changes the files of a board in one directory. CreateBoard builds each file's contents
 * in memory and writes the file whole, while LogOn and ReadMessages change one record in place and
 * PointerOf just reads one. The file layer is used inside AsBoardError, so callers see its
 * failures as BoardError.
 */
#include "board/board_writer.h"

#include <filesystem>
#include <limits>

#include "board/board_names.h"
#include "board/board_random.h"
#include "board/board_records.h"
#include "platform/positioned_file.h"

namespace zota::board {
namespace {

std::string PathIn(const std::string& dir, std::string_view name) {
  return (std::filesystem::path(dir) / name).string();
}

using Mode = PositionedFile::Mode;

// The file layer's failures as the board's own.
template <typename Step>
auto AsBoardError(const Step& step) {
  // A BoardError thrown by the step itself, as in ReadMessages, passes through unchanged.
  try {
    return step();
  } catch (const PositionedFileError& e) {
    throw BoardError(e.what());
  }
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  AsBoardError([&] {
    PositionedFile file(path, Mode::kWriteAnew, "write");
    file.WriteAt(bytes, 0);
    file.Close();
  });
}

std::string LastReadContents(const BoardShape& shape, int conference) {
  // A stream per conference makes its pointers independent of how many conferences the board has.
  BoardRandom random = StreamFor(shape.seed, static_cast<std::uint64_t>(conference));
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(shape.users) * kLastReadRecordLength);
  for (int user = 1; user <= shape.users; ++user) {
    // Both numbers are drawn even when the pointer will be 0, so another percentage does not shift
    // the draws of later users. With 30, draws 0 to 29 count as positive.
    bool positive = random.Below(100) < static_cast<std::uint64_t>(shape.positive_percent);
    std::uint64_t value = random.Below(static_cast<std::uint64_t>(shape.max_pointer));
    AppendFixed32(bytes, positive ? static_cast<std::int32_t>(value + 1) : 0);
  }
  return bytes;
}

}  // namespace

void CreateBoard(const std::string& dir, const BoardShape& shape) {
  std::error_code error;
  // An existing directory is no error. Last-read files already there for conferences beyond the
  // new count are left as they are.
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
  WriteWholeFile(PathIn(dir, kWhoIsOnFile), WhoIsOnRecord(1));
}

void LogOn(const std::string& dir, int user) {
  AsBoardError([&] {
    // Opened with kWrite, not kWriteAnew, so that the records after the first survive.
    PositionedFile file(PathIn(dir, kWhoIsOnFile), Mode::kWrite, "write");
    file.WriteAt(WhoIsOnRecord(user), 0);
    file.Close();
  });
}

std::int32_t ReadMessages(const std::string& dir, int user, int conference, std::int32_t count) {
  std::string path = PathIn(dir, LastReadFileBaseName(conference));
  return AsBoardError([&] {
    PositionedFile file(path, Mode::kReadWrite, "write");
    std::int64_t offset = std::int64_t{user - 1} * kLastReadRecordLength;
    // Bytes past the end of the file read as zeros: a missing record counts as 0, and one cut
    // short to 05 00 counts as 5.
    std::int32_t old_pointer = DecodeFixed32(file.ReadAt(kLastReadRecordLength, offset).data());
    // Summed in 64 bits so that it cannot overflow before the test: 2147483600 plus 48 gives
    // 2147483648 and is refused, with nothing written yet.
    std::int64_t moved = std::int64_t{old_pointer > 0 ? old_pointer : 0} + count;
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
  });
}

std::int32_t PointerOf(const std::string& dir, int user, int conference) {
  std::string path = PathIn(dir, LastReadFileBaseName(conference));
  // Asking first lets a conference without a last-read file answer 0 instead of failing to open.
  if (!std::filesystem::exists(path)) return 0;
  return AsBoardError([&] {
    PositionedFile file(path, Mode::kRead, "read");
    std::int64_t offset = std::int64_t{user - 1} * kLastReadRecordLength;
    return DecodeFixed32(file.ReadAt(kLastReadRecordLength, offset).data());
  });
}

}  // namespace zota::board
