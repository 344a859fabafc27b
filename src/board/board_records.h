// The record layouts of the board's files, as the board writes them and ZOTA reads them.
#ifndef ZOTA_BOARD_BOARD_RECORDS_H_
#define ZOTA_BOARD_BOARD_RECORDS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zota::board {

inline constexpr std::string_view kConferenceFileName = "SFMCONF.DAT";
inline constexpr std::string_view kUserFileName = "SFUSERS.DAT";
inline constexpr std::string_view kWhoIsOnFileName = "SFWHOSON.DAT";

// SFMCONF.DAT: 3 bytes of our own (zeros), the name's length byte, 40 name characters padded
// with blanks, then zeros to the end of the record.
inline constexpr int kConferenceRecordLength = 128;
inline constexpr int kConferenceNameOffset = 3;
inline constexpr int kConferenceNameWidth = 40;

// SFUSERS.DAT: the name's length byte, 30 name characters padded with blanks, then zeros.
inline constexpr int kUserRecordLength = 315;
inline constexpr int kUserNameOffset = 0;
inline constexpr int kUserNameWidth = 30;

// SFWHOSON.DAT: one record per node; bytes 0-1 hold the caller's user index (user number - 1)
// as a signed 16-bit little-endian value, the rest is zeros.
inline constexpr int kWhoIsOnRecordLength = 8;

// SFMSGnn.LMR: one signed 32-bit little-endian last-read pointer per user, record n = user n.
inline constexpr int kLastReadRecordLength = 4;

// The highest user and conference numbers the board hands out.
inline constexpr int kMaxUsers = 32767;
inline constexpr int kMaxConferences = 9999;

// "SFMSG" + the conference number in at least two digits + ".LMR": SFMSG03.LMR, SFMSG100.LMR.
std::string LastReadFileName(int conference);

// One record each. A name longer than its field is cut to the field.
std::string ConferenceRecord(std::string_view name);
std::string UserRecord(std::string_view name);
std::string WhoIsOnRecord(int user_number);

// Little-endian signed 32-bit values, as the last-read files hold them.
void AppendPointer(std::string& out, std::int32_t pointer);
std::int32_t DecodePointer(const char* bytes);

}  // namespace zota::board

#endif  // ZOTA_BOARD_BOARD_RECORDS_H_
