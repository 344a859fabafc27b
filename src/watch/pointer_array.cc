#include "watch/pointer_array.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zota {

void PointerArray::Resize(std::size_t n) {
  if (n <= capacity_) {
    if (n > size_) std::memset(data_ + size_, 0, (n - size_) * sizeof(std::int32_t));
    size_ = n;
    return;
  }
  // Half as much again as asked for, so that a board that grows by a user at a time does not
  // copy the whole array each time; new memory from the system reads as 0.
  ZeroedMemory memory(std::max(n, capacity_ + capacity_ / 2) * sizeof(std::int32_t));
  auto* start = static_cast<std::int32_t*>(memory.data());
  if (size_ > 0) std::memcpy(start, data_, size_ * sizeof(std::int32_t));
  memory_ = std::move(memory);
  data_ = start;
  capacity_ = memory_.size() / sizeof(std::int32_t);
  size_ = n;
}

}  // namespace zota
