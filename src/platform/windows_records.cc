/*
 * Serves reads at offsets from an open file, cutting each to the size recorded at opening.
 */
#include "platform/windows_records.h"

#include <algorithm>

namespace zota {

std::size_t WindowsRecords::ReadAt(std::uint64_t offset, char* buffer, std::size_t n) {
  // Checked first, since size_ - offset would wrap around past the end.
  if (offset >= size_) return 0;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
  return windows::ReadAt(file_, buffer, count, offset, name_);
}

}  // namespace zota
