#include "watch/pointer_array.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace zota {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

PointerArray::~PointerArray() {
  if (mapping_ != nullptr) munmap(mapping_, mapped_bytes_);
}

void PointerArray::Resize(std::size_t n) {
  if (n <= capacity_) {
    if (n > size_) std::memset(data_ + size_, 0, (n - size_) * sizeof(std::int32_t));
    size_ = n;
    return;
  }
  // Half as much again as asked for, so that a board that grows by a user at a time does not
  // copy the whole array each time; new memory from the system reads as 0.
  const std::size_t bytes =
      RoundUp(std::max(n, capacity_ + capacity_ / 2) * sizeof(std::int32_t), kHugePage);
  const std::size_t mapped = bytes + kHugePage;  // room to start on a huge page's boundary
  void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(mapping);
  auto* start = reinterpret_cast<std::int32_t*>(static_cast<char*>(mapping) +
                                                (RoundUp(address, kHugePage) - address));
  // Only a hint: without huge pages the array works the same, in small pages.
  madvise(start, bytes, MADV_HUGEPAGE);
  if (size_ > 0) std::memcpy(start, data_, size_ * sizeof(std::int32_t));
  if (mapping_ != nullptr) munmap(mapping_, mapped_bytes_);
  mapping_ = mapping;
  mapped_bytes_ = mapped;
  data_ = start;
  capacity_ = bytes / sizeof(std::int32_t);
  size_ = n;
}

}  // namespace zota
