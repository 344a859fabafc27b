// A record file read in place through a mapping, which its owner may shorten meanwhile.
#ifndef ZOTA_PLATFORM_POSIX_MAPPED_RECORDS_H_
#define ZOTA_PLATFORM_POSIX_MAPPED_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace zota {

// Bytes that left the file after it was mapped (the host shortened it) read as zeros, as bytes
// beyond the end always do, where touching them would otherwise end the process with a bus
// error. Once a page is found gone, no read reaches it or what follows it again. Size stays the
// size at mapping.
class MappedRecords : public RecordSource {
 public:
  // Installs, once for the process, the handler that lets a read survive a page gone from its
  // file; a bus error anywhere else goes on to what handled it before (by default it ends the
  // process, as it would have). Call before mapping a file.
  static void GuardReads();

  MappedRecords() = default;
  // Takes over a read-only mapping of `size` bytes at `data`, unmapped when destroyed.
  MappedRecords(const char* data, std::uint64_t size);
  // The same for the file at `path`: a page that faults while the file still reaches it was
  // lost to the disk, not to the host, and is Failure 57 (kDeviceIoError, naming `name`) rather
  // than zeros.
  MappedRecords(const char* data, std::uint64_t size, std::string name, std::string path);
  MappedRecords(const MappedRecords&) = delete;
  MappedRecords& operator=(const MappedRecords&) = delete;
  ~MappedRecords() override;

  std::uint64_t Size() const override { return size_; }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t n) override;

 private:
  std::size_t ReadAfterLoss(std::uint64_t offset, char* buffer, std::size_t n,
                            std::size_t attempted, const char* gone);

  const char* data_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t readable_ = 0;  // the bytes not yet found gone
  std::string name_;            // as the caller formed it, for failures
  std::string path_;            // where the file was found; empty when not known
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_POSIX_MAPPED_RECORDS_H_
