// A block of memory of its own straight from the system, reading as zeros, which the system may
// back with huge pages: for a large array that would cost a page fault every 4 KiB otherwise.
#ifndef ZOTA_PLATFORM_ZEROED_MEMORY_H_
#define ZOTA_PLATFORM_ZEROED_MEMORY_H_

#include <cstddef>

namespace zota {

class ZeroedMemory {
 public:
  ZeroedMemory() = default;
  // At least `bytes`, rounded up to the system's unit (2 MiB on Linux, for a huge page).
  // std::bad_alloc when the system has no memory for it.
  explicit ZeroedMemory(std::size_t bytes);
  ~ZeroedMemory();
  ZeroedMemory(ZeroedMemory&& other) noexcept;
  ZeroedMemory& operator=(ZeroedMemory&& other) noexcept;

  void* data() const { return start_; }
  std::size_t size() const { return bytes_; }

 private:
  void Release();

  void* start_ = nullptr;
  std::size_t bytes_ = 0;
  void* mapping_ = nullptr;
  std::size_t mapped_bytes_ = 0;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_ZEROED_MEMORY_H_
