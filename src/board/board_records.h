// The records of the board's files as the stand-in board writes them.
#ifndef ZOTA_BOARD_BOARD_RECORDS_H_
#define ZOTA_BOARD_BOARD_RECORDS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "host/record_layout.h"

namespace zota::board {

// The highest user and conference numbers the board hands out.
inline constexpr int kMaxUsers = 32767;
inline constexpr int kMaxConferences = 9999;

// One record each, in the layouts of host/record_layout.h: the name's length byte, the name
// padded with blanks, zeros elsewhere. A name longer than its field is cut to the field.
std::string ConferenceRecord(std::string_view name);
std::string UserRecord(std::string_view name);
std::string WhoIsOnRecord(int user_number);

}  // namespace zota::board

#endif  // ZOTA_BOARD_BOARD_RECORDS_H_
