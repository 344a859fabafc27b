// What the watcher last read of each last-read file: every user's pointer, by conference. It is
// what a change is measured against, so that only the users whose records differ are worked on.
#ifndef ZOTA_WATCH_LAST_READ_SNAPSHOT_H_
#define ZOTA_WATCH_LAST_READ_SNAPSHOT_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "watch/pointer_array.h"

namespace zota {

// The pointers lie in blocks of 16 users: a block holds, conference after conference, the
// pointers of its users in that conference. Last-read files are taken in up to 16 at a time,
// which fill their runs of 16 pointers block after block, and one user's tally reads its block
// conference after conference: both go through memory in whole cache lines, where a table by
// conference would have each tally step through a thousand rows.
class LastReadSnapshot {
 public:
  // How many last-read files Refresh takes at once.
  static constexpr std::size_t kFilesAtOnce = 16;

  // The present content of a conference's last-read file.
  struct LastReadFile {
    int conference = 0;
    std::string_view records;
  };

  // The pointers of one user, by conference, as Pointer gives them.
  class UserPointers {
   public:
    // For `conference` from 1 to the snapshot's conference_count().
    std::int32_t operator()(int conference) const {
      return first_ == nullptr ? 0 : first_[static_cast<std::size_t>(conference - 1) * kBlockUsers];
    }

   private:
    friend class LastReadSnapshot;
    explicit UserPointers(const std::int32_t* first) : first_(first) {}
    const std::int32_t* first_;  // nullptr: a user beyond every file read
  };

  // Conferences 1 to `count` are kept; what was read of later ones is forgotten.
  void SetConferenceCount(int count);
  int conference_count() const { return conferences_; }

  // The pointer of `user` (from 1) in `conference` as last read: 0 beyond what was read, as a
  // record beyond the end of a last-read file reads.
  std::int32_t Pointer(int conference, std::int64_t user) const {
    if (conference < 1 || conference > conferences_) return 0;
    return OfUser(user)(conference);
  }
  UserPointers OfUser(std::int64_t user) const {
    if (user < 1 || static_cast<std::uint64_t>(user) > users_) return UserPointers(nullptr);
    const auto index = static_cast<std::size_t>(user - 1);
    return UserPointers(pointers_.data() + BlockStart(index / kBlockUsers) + index % kBlockUsers);
  }

  // Takes `files` (at most kFilesAtOnce, each conference once) as the present content of their
  // conferences' last-read files and marks in `changed` (indexed by user number, grown as
  // needed) every user whose pointer now differs from the one last read. A record a file no
  // longer reaches reads as 0; a partial last record as the bytes present with zeros after
  // them. Conferences beyond conference_count() are passed over.
  void Refresh(std::span<const LastReadFile> files, std::vector<bool>& changed);

 private:
  static constexpr std::size_t kBlockUsers = 16;

  std::size_t BlockStart(std::size_t block) const {
    return block * static_cast<std::size_t>(conferences_) * kBlockUsers;
  }
  std::size_t blocks() const { return (users_ + kBlockUsers - 1) / kBlockUsers; }

  int conferences_ = 0;
  std::size_t users_ = 0;  // the most users a file read has held
  PointerArray pointers_;  // blocks() blocks of conferences_ * kBlockUsers
};

}  // namespace zota

#endif  // ZOTA_WATCH_LAST_READ_SNAPSHOT_H_
