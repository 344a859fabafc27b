#include "watch/last_read_snapshot.h"

#include <algorithm>
#include <cstring>

#include "host/host_file.h"

namespace zota {

void LastReadSnapshot::SetConferenceCount(int count) {
  pointers_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

std::int32_t LastReadSnapshot::Pointer(int conference, std::int64_t user) const {
  if (conference < 1 || conference > conference_count() || user < 1) return 0;
  const std::vector<std::int32_t>& records = pointers_[conference - 1];
  if (static_cast<std::uint64_t>(user) > records.size()) return 0;
  return records[user - 1];
}

void LastReadSnapshot::Refresh(int conference, RecordSource& file,
                               std::vector<std::int32_t>& changed) {
  if (conference < 1 || conference > conference_count()) return;
  std::vector<std::int32_t>& records = pointers_[conference - 1];
  const std::uint64_t size = file.Size();
  std::string bytes(static_cast<std::size_t>(size) + kLastReadRecordLength, '\0');
  std::size_t got = file.ReadAt(0, bytes.data(), static_cast<std::size_t>(size));
  // The file may have been shortened since its size was taken; what it no longer holds is 0.
  std::memset(bytes.data() + got, 0, bytes.size() - got);
  const std::size_t users = (got + kLastReadRecordLength - 1) / kLastReadRecordLength;

  std::vector<std::int32_t> fresh(users);
  for (std::size_t i = 0; i < users; ++i) {
    fresh[i] = DecodeFixed32(bytes.data() + i * kLastReadRecordLength);
  }
  const std::size_t common = std::max(users, records.size());
  for (std::size_t i = 0; i < common; ++i) {
    std::int32_t before = i < records.size() ? records[i] : 0;
    std::int32_t now = i < fresh.size() ? fresh[i] : 0;
    if (before != now) changed.push_back(static_cast<std::int32_t>(i + 1));
  }
  records = std::move(fresh);
}

}  // namespace zota
