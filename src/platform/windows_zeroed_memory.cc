#include <windows.h>

#include <new>

#include "platform/zeroed_memory.h"

namespace zota {

namespace {

// The system's allocation granularity on every Windows there is.
constexpr std::size_t kUnit = std::size_t{64} << 10;

}  // namespace

ZeroedMemory::ZeroedMemory(std::size_t bytes) : bytes_((bytes + kUnit - 1) / kUnit * kUnit) {
  // Large pages would need a privilege a sysop's account lacks: small ones, committed at first
  // touch as on Linux.
  mapping_ = VirtualAlloc(nullptr, bytes_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (mapping_ == nullptr) throw std::bad_alloc();
  start_ = mapping_;
  mapped_bytes_ = bytes_;
}

void ZeroedMemory::Release() {
  if (mapping_ != nullptr) VirtualFree(mapping_, 0, MEM_RELEASE);
  mapping_ = nullptr;
  start_ = nullptr;
  bytes_ = mapped_bytes_ = 0;
}

}  // namespace zota
