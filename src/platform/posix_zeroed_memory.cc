#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/zeroed_memory.h"

namespace zota {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

ZeroedMemory::ZeroedMemory(std::size_t bytes) : bytes_(RoundUp(bytes, kHugePage)) {
  mapped_bytes_ = bytes_ + kHugePage;  // room to start on a huge page's boundary
  void* mapping =
      mmap(nullptr, mapped_bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  mapping_ = mapping;
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(mapping);
  start_ = static_cast<char*>(mapping) + (RoundUp(address, kHugePage) - address);
  // Only a hint: without huge pages the memory works the same, in small pages.
  madvise(start_, bytes_, MADV_HUGEPAGE);
}

void ZeroedMemory::Release() {
  if (mapping_ != nullptr) munmap(mapping_, mapped_bytes_);
  mapping_ = nullptr;
  start_ = nullptr;
  bytes_ = mapped_bytes_ = 0;
}

}  // namespace zota
