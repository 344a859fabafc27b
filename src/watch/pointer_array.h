// A growable array of pointers in memory of its own, which the system may back with huge pages:
// the watcher keeps 4 bytes per user and conference (40 MB on a board of ten thousand users and
// a thousand conferences), and in pages of 4 KiB filling that costs ten thousand page faults.
#ifndef ZOTA_WATCH_POINTER_ARRAY_H_
#define ZOTA_WATCH_POINTER_ARRAY_H_

#include <cstddef>
#include <cstdint>

#include "platform/zeroed_memory.h"

namespace zota {

class PointerArray {
 public:
  PointerArray() = default;
  PointerArray(const PointerArray&) = delete;
  PointerArray& operator=(const PointerArray&) = delete;

  std::int32_t* data() { return data_; }
  const std::int32_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Grows or shrinks to `n` elements; those beyond the old size are 0. std::bad_alloc when the
  // system has no memory for them.
  void Resize(std::size_t n);

 private:
  std::int32_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // elements
  ZeroedMemory memory_;
};

}  // namespace zota

#endif  // ZOTA_WATCH_POINTER_ARRAY_H_
