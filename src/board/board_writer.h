// The host board's side of things: making a board's files, and what the board does to them when
// a caller logs on and reads. All files lie in one directory, under their plain names.
#ifndef ZOTA_BOARD_BOARD_WRITER_H_
#define ZOTA_BOARD_BOARD_WRITER_H_

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zota::board {

// A file or directory of the board that could not be made, read or written; the message names it.
class BoardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BoardShape {
  int users = 0;
  int conferences = 0;
  std::uint64_t seed = 1;
  int positive_percent = 30;        // chance of a pointer being positive; else it is 0
  std::int32_t max_pointer = 5000;  // positive pointers are 1..max_pointer
};

// Makes `dir` if missing and writes SFMCONF.DAT, SFUSERS.DAT, SFMSGnn.LMR for every conference
// and SFWHOSON.DAT (user 1 on line). The same shape gives the same bytes.
void CreateBoard(const std::string& dir, const BoardShape& shape);

// A caller logs on: record 1 of SFWHOSON.DAT names the user; records after it are kept.
void LogOn(const std::string& dir, int user);

// The user read `count` messages in the conference: the pointer (0 if it was 0 or less) moves
// on by `count`. A missing or short last-read file is created or grown with zero records.
// Returns the new pointer.
std::int32_t ReadMessages(const std::string& dir, int user, int conference, std::int32_t count);

// The user's pointer in the conference; 0 where the file or the record is missing.
std::int32_t PointerOf(const std::string& dir, int user, int conference);

}  // namespace zota::board

#endif  // ZOTA_BOARD_BOARD_WRITER_H_
