// A record file of the board read on Windows: by reads at offsets, never mapped, since a mapped
// view would keep the board from shortening or replacing its own file.
#ifndef ZOTA_PLATFORM_WINDOWS_RECORDS_H_
#define ZOTA_PLATFORM_WINDOWS_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/file_system.h"
#include "platform/windows_open.h"

namespace zota {

// Size stays the size at opening (at most the `most` bytes asked for); bytes that left the file
// since (the board shortened it) are not read, as bytes beyond the end never are.
class WindowsRecords : public RecordSource {
 public:
  WindowsRecords() = default;
  WindowsRecords(windows::Handle file, std::uint64_t size, std::string name)
      : file_(std::move(file)), size_(size), name_(std::move(name)) {}

  std::uint64_t Size() const override { return size_; }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t n) override;

 private:
  windows::Handle file_;
  std::uint64_t size_ = 0;
  std::string name_;  // as the caller formed it, for failures
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_WINDOWS_RECORDS_H_
