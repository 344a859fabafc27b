#include "watch/last_read_snapshot.h"

#include <algorithm>
#include <bit>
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
    pointers_.Resize(n * block_after);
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
    pointers_.Resize(n * block_after);
  }
  conferences_ = count;
}

void LastReadSnapshot::Refresh(std::span<const LastReadFile> files, std::vector<bool>& changed) {
  // Each file's records, and how many users it holds (a partial last record counts).
  struct Column {
    const char* records;
    std::size_t size;
    std::size_t whole;  // complete records
    std::size_t users;
    std::size_t offset;  // of its run in a block
  };
  Column columns[kFilesAtOnce];
  std::size_t count = 0;
  for (const LastReadFile& file : files) {
    if (file.conference < 1 || file.conference > conferences_ || count == kFilesAtOnce) continue;
    const std::size_t size = file.records.size();
    columns[count++] = Column{file.records.data(), size, size / kLastReadRecordLength,
                              (size + kLastReadRecordLength - 1) / kLastReadRecordLength,
                              static_cast<std::size_t>(file.conference - 1) * kBlockUsers};
    users_ = std::max(users_, columns[count - 1].users);
  }
  pointers_.Resize(blocks() * static_cast<std::size_t>(conferences_) * kBlockUsers);
  if (changed.size() < users_ + 1) changed.resize(users_ + 1);

  // Users beyond a file's end read as 0, as in a log-off.
  for (std::size_t b = 0; b < blocks(); ++b) {
    std::int32_t* block = pointers_.data() + BlockStart(b);
    const std::size_t first = b * kBlockUsers;
    std::uint32_t differ = 0;  // bit i: user first + i + 1
    for (std::size_t f = 0; f < count; ++f) {
      const Column& column = columns[f];
      std::int32_t now[kBlockUsers];
      const char* records = column.records + first * kLastReadRecordLength;
      if (std::endian::native == std::endian::little && first + kBlockUsers <= column.whole) {
        // The common case, in one copy of a known size.
        std::memcpy(now, records, sizeof now);
      } else {
        std::fill(now, now + kBlockUsers, 0);
        for (std::size_t i = 0; i < kBlockUsers && first + i < column.whole; ++i) {
          now[i] = DecodeFixed32(records + i * kLastReadRecordLength);
        }
        if (column.whole < column.users && column.whole >= first &&
            column.whole < first + kBlockUsers) {
          // The partial last record: the bytes present, zeros after them.
          char record[kLastReadRecordLength] = {};
          const std::size_t at = column.whole * kLastReadRecordLength;
          std::memcpy(record, column.records + at, column.size - at);
          now[column.whole - first] = DecodeFixed32(record);
        }
      }
      std::int32_t* run = block + column.offset;
      std::uint32_t differs_here = 0;
      for (std::size_t i = 0; i < kBlockUsers; ++i) {
        differs_here |= static_cast<std::uint32_t>(run[i] != now[i]) << i;
      }
      if (differs_here == 0) continue;
      differ |= differs_here;
      std::memcpy(run, now, sizeof now);
    }
    for (std::size_t i = 0; differ != 0; ++i, differ >>= 1) {
      if ((differ & 1U) != 0) changed[first + i + 1] = true;
    }
  }
}

}  // namespace zota
