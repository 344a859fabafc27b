#include "watch/last_read_snapshot.h"

#include <algorithm>
#include <cstring>

#include "host/host_file.h"

namespace zota {

void LastReadSnapshot::SetConferenceCount(int count) {
  pointers_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LastReadSnapshot::Refresh(int conference, RecordSource& file, std::vector<bool>& changed) {
  if (conference < 1 || conference > conference_count()) return;
  std::vector<std::int32_t>& records = pointers_[conference - 1];
  const auto size = static_cast<std::size_t>(file.Size());
  bytes_.resize(size + kLastReadRecordLength);
  // The file may have been shortened since its size was taken; what it no longer holds is 0,
  // and so are the missing bytes of a partial last record.
  const std::size_t got = file.ReadAt(0, bytes_.data(), size);
  std::memset(bytes_.data() + got, 0, kLastReadRecordLength);
  const std::size_t users = (got + kLastReadRecordLength - 1) / kLastReadRecordLength;

  const std::size_t before = records.size();
  if (changed.size() < std::max(users, before) + 1) changed.resize(std::max(users, before) + 1);
  if (users > before) records.resize(users, 0);
  for (std::size_t i = 0; i < users; ++i) {
    std::int32_t now = DecodeFixed32(bytes_.data() + i * kLastReadRecordLength);
    if (records[i] != now) {
      records[i] = now;
      changed[i + 1] = true;
    }
  }
  for (std::size_t i = users; i < before; ++i) {
    if (records[i] != 0) changed[i + 1] = true;
  }
  records.resize(users);
}

}  // namespace zota
