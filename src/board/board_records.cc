#include "board/board_records.h"

#include <algorithm>
#include <cstdio>

namespace zota::board {
namespace {

// A length byte at `offset`, then `width` characters padded with blanks.
void PutLengthPrefixed(std::string& record, int offset, int width, std::string_view text) {
  std::string_view kept = text.substr(0, std::min<std::size_t>(text.size(), width));
  record[offset] = static_cast<char>(kept.size());
  std::fill_n(record.begin() + offset + 1, width, ' ');
  std::copy(kept.begin(), kept.end(), record.begin() + offset + 1);
}

}  // namespace

std::string LastReadFileName(int conference) {
  char name[32];
  std::snprintf(name, sizeof name, "SFMSG%02d.LMR", conference);
  return name;
}

std::string ConferenceRecord(std::string_view name) {
  std::string record(kConferenceRecordLength, '\0');
  PutLengthPrefixed(record, kConferenceNameOffset, kConferenceNameWidth, name);
  return record;
}

std::string UserRecord(std::string_view name) {
  std::string record(kUserRecordLength, '\0');
  PutLengthPrefixed(record, kUserNameOffset, kUserNameWidth, name);
  return record;
}

std::string WhoIsOnRecord(int user_number) {
  std::string record(kWhoIsOnRecordLength, '\0');
  auto index = static_cast<std::uint16_t>(static_cast<std::int16_t>(user_number - 1));
  record[0] = static_cast<char>(index & 0xff);
  record[1] = static_cast<char>(index >> 8);
  return record;
}

void AppendPointer(std::string& out, std::int32_t pointer) {
  auto bits = static_cast<std::uint32_t>(pointer);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(bits >> shift));
}

std::int32_t DecodePointer(const char* bytes) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
  return static_cast<std::int32_t>(bits);
}

}  // namespace zota::board
