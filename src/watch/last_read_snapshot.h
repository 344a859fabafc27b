// What the watcher last read of each last-read file: every user's pointer, by conference. It is
// what a change is measured against, so that only the users whose records differ are worked on.
#ifndef ZOTA_WATCH_LAST_READ_SNAPSHOT_H_
#define ZOTA_WATCH_LAST_READ_SNAPSHOT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace zota {

class LastReadSnapshot {
 public:
  // Conferences 1 to `count` are kept; what was read of later ones is forgotten.
  void SetConferenceCount(int count);
  int conference_count() const { return static_cast<int>(pointers_.size()); }

  // The pointer of `user` (from 1) in `conference` as last read: 0 beyond what was read, as a
  // record beyond the end of a last-read file reads.
  std::int32_t Pointer(int conference, std::int64_t user) const {
    if (conference < 1 || conference > conference_count() || user < 1) return 0;
    const std::vector<std::int32_t>& records = pointers_[conference - 1];
    if (static_cast<std::uint64_t>(user) > records.size()) return 0;
    return records[user - 1];
  }

  // Takes `file` as the present content of `conference`'s last-read file and marks in
  // `changed` (indexed by user number, grown as needed) every user whose pointer now differs
  // from the one last read. A record the file no longer reaches reads as 0; a partial last
  // record as the bytes present with zeros after them.
  void Refresh(int conference, RecordSource& file, std::vector<bool>& changed);

 private:
  std::vector<std::vector<std::int32_t>> pointers_;  // [conference - 1][user - 1]
  std::string bytes_;                                // a file's records as read, reused
};

}  // namespace zota

#endif  // ZOTA_WATCH_LAST_READ_SNAPSHOT_H_
