// What the twins of the zeroed memory share: its ending and its moves; each twin gets and
// gives back the memory itself (Release).
#include "platform/zeroed_memory.h"

#include <utility>

namespace zota {

ZeroedMemory::~ZeroedMemory() { Release(); }

ZeroedMemory::ZeroedMemory(ZeroedMemory&& other) noexcept { *this = std::move(other); }

ZeroedMemory& ZeroedMemory::operator=(ZeroedMemory&& other) noexcept {
  if (this != &other) {
    Release();
    std::swap(start_, other.start_);
    std::swap(bytes_, other.bytes_);
    std::swap(mapping_, other.mapping_);
    std::swap(mapped_bytes_, other.mapped_bytes_);
  }
  return *this;
}

}  // namespace zota
