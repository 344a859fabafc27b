// What the watcher last read of each last-read file: every user's pointer, by conference. It is
// what a change is measured against, so that only the users whose records differ are worked on.
#ifndef ZOTA_WATCH_LAST_READ_SNAPSHOT_H_
#define ZOTA_WATCH_LAST_READ_SNAPSHOT_H_

#include <cstdint>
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
  std::int32_t Pointer(int conference, std::int64_t user) const;

  // Takes `file` as the present content of `conference`'s last-read file and appends to
  // `changed` every user whose pointer now differs from the one last read, in ascending order.
  // A record the file no longer reaches reads as 0; a partial last record as the bytes present
  // with zeros after them.
  void Refresh(int conference, RecordSource& file, std::vector<std::int32_t>& changed);

 private:
  std::vector<std::vector<std::int32_t>> pointers_;  // [conference - 1][user - 1]
};

}  // namespace zota

#endif  // ZOTA_WATCH_LAST_READ_SNAPSHOT_H_
