/*
 * Builds single records as byte strings: each starts as zeros at its full length, and then its one
 * field is written in place. Offsets and widths come from the shared record layout.
 */
#include "board/board_records.h"

#include <algorithm>

namespace zota::board {
namespace {

// The length byte tells what was kept of a name longer than its field.
void PutName(std::string& record, int offset, int width, std::string_view name) {
  std::size_t kept = std::min<std::size_t>(name.size(), width);
  PutLengthPrefixed(record, offset, width, name, kept);
}

}  // namespace

std::string ConferenceRecord(std::string_view name) {
  std::string record(kConferenceRecordLength, '\0');
  PutName(record, kConferenceNameOffset, kConferenceNameLength, name);
  return record;
}

std::string UserRecord(std::string_view name) {
  std::string record(kUserRecordLength, '\0');
  PutName(record, kUserNameOffset, kUserNameLength, name);
  return record;
}

std::string WhoIsOnRecord(int user_number) {
  std::string record(kWhoIsOnRecordLength, '\0');
  // The file holds the user's index from zero, so even user 32767 fits in 16 signed bits as 32766.
  PutFixed16(record, kWhoIsOnUserIndexOffset, static_cast<std::int16_t>(user_number - 1));
  return record;
}

}  // namespace zota::board
