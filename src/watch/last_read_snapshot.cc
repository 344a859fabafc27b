#include "watch/last_read_snapshot.h"

#include <algorithm>
#include <cstring>

#include "host/host_file.h"

namespace zota {

void LastReadSnapshot::SetConferenceCount(int count) {
  count = std::max(count, 0);
  if (count == conferences_) return;
  // Each block moves to its place for the new count, in place: with more conferences the
  // blocks move up, the last first; with fewer, down, the first first.
  const std::size_t kept = static_cast<std::size_t>(std::min(count, conferences_)) * kBlockUsers;
  const std::size_t block_before = static_cast<std::size_t>(conferences_) * kBlockUsers;
  const std::size_t block_after = static_cast<std::size_t>(count) * kBlockUsers;
  const std::size_t n = blocks();
  if (count > conferences_) {
    pointers_.resize(n * block_after, 0);
    for (std::size_t b = n; b-- > 0;) {
      std::int32_t* to = pointers_.data() + b * block_after;
      std::memmove(to, pointers_.data() + b * block_before, kept * sizeof(std::int32_t));
      std::fill(to + kept, to + block_after, 0);
    }
  } else {
    for (std::size_t b = 0; b < n; ++b) {
      std::memmove(pointers_.data() + b * block_after, pointers_.data() + b * block_before,
                   kept * sizeof(std::int32_t));
    }
    pointers_.resize(n * block_after);
  }
  conferences_ = count;
}

void LastReadSnapshot::Refresh(int conference, RecordSource& file, std::vector<bool>& changed) {
  if (conference < 1 || conference > conferences_) return;
  const auto size = static_cast<std::size_t>(file.Size());
  bytes_.resize(size + kLastReadRecordLength);
  // The file may have been shortened since its size was taken; what it no longer holds is 0,
  // and so are the missing bytes of a partial last record.
  const std::size_t got = file.ReadAt(0, bytes_.data(), size);
  std::memset(bytes_.data() + got, 0, kLastReadRecordLength);
  const std::size_t users = (got + kLastReadRecordLength - 1) / kLastReadRecordLength;

  if (users > users_) {
    users_ = users;
    pointers_.resize(blocks() * static_cast<std::size_t>(conferences_) * kBlockUsers, 0);
  }
  if (changed.size() < users_ + 1) changed.resize(users_ + 1);
  // Users beyond the file's end read as 0, as in a log-off.
  for (std::size_t b = 0; b < blocks(); ++b) {
    std::int32_t* run =
        pointers_.data() + BlockStart(b) + static_cast<std::size_t>(conference - 1) * kBlockUsers;
    const std::size_t first = b * kBlockUsers;
    for (std::size_t i = 0; i < kBlockUsers; ++i) {
      const std::size_t user = first + i;
      const std::int32_t now =
          user < users ? DecodeFixed32(bytes_.data() + user * kLastReadRecordLength) : 0;
      if (run[i] != now) {
        run[i] = now;
        changed[user + 1] = true;
      }
    }
  }
}

}  // namespace zota
