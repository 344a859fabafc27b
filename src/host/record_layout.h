// The record layouts of the board's files and the fixed-width values they hold, in one place for
// ZOTA's reading, the stand-in board's writing and the tests' fixtures.
#ifndef ZOTA_HOST_RECORD_LAYOUT_H_
#define ZOTA_HOST_RECORD_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zota {

inline constexpr std::string_view kWhoIsOnFile = "SFWHOSON.DAT";
inline constexpr std::string_view kConferenceFile = "SFMCONF.DAT";
inline constexpr std::string_view kUserFile = "SFUSERS.DAT";

// SFWHOSON.DAT, one record per node. Offset 0, signed 16 bits: the caller's user number minus 1.
inline constexpr int kWhoIsOnRecordLength = 8;
inline constexpr int kWhoIsOnUserIndexOffset = 0;
// SFMCONF.DAT, one record per conference. Offset 3: the name's length byte, then 40 characters
// padded with blanks.
inline constexpr int kConferenceRecordLength = 128;
inline constexpr int kConferenceNameOffset = 3;
inline constexpr int kConferenceNameLength = 40;
// SFUSERS.DAT, one record per user. Offset 0: the name's length byte, then 30 characters.
inline constexpr int kUserRecordLength = 315;
inline constexpr int kUserNameOffset = 0;
inline constexpr int kUserNameLength = 30;
// SFMSGnn.LMR, one record per user (record n is user n): the signed 32-bit last-read pointer.
inline constexpr int kLastReadRecordLength = 4;

// The highest user that can have a tally: user numbers are 16-bit signed, as ZOTA.WHO and a
// tally file's name are read. Records of later users are never read for a tally.
inline constexpr std::int32_t kHighestTallyUser = 32767;

// "SFMSG", the conference with at least two digits, ".LMR": "SFMSG03.LMR", "SFMSG100.LMR".
std::string LastReadFileBaseName(int conference);

// Little-endian signed values, as every record holds them.
std::int16_t DecodeFixed16(const char* bytes);
// Inline: the watcher decodes every record of a thousand files in one pass.
inline std::int32_t DecodeFixed32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return static_cast<std::int32_t>(value);
}
// Writes over bytes [offset, offset + 2) or [offset, offset + 4) of `out`, which must hold them.
void PutFixed16(std::string& out, std::size_t offset, std::int16_t value);
void PutFixed32(std::string& out, std::size_t offset, std::int32_t value);
void AppendFixed32(std::string& out, std::int32_t value);

// A text field: at `offset` a length byte holding `length_byte`, then the first `width`
// characters of `text` padded with blanks. The board writes the length of what it kept; a test
// may write a length byte that claims more.
void PutLengthPrefixed(std::string& record, std::size_t offset, std::size_t width,
                       std::string_view text, std::size_t length_byte);

}  // namespace zota

#endif  // ZOTA_HOST_RECORD_LAYOUT_H_
