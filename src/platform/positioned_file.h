// A file read and written at given offsets, for zota-board, which plays the host board's part
// on its own files. Failures are std::system_error-like runtime errors whose text reads
// "cannot <what> <path>: <the system's reason>".
#ifndef ZOTA_PLATFORM_POSITIONED_FILE_H_
#define ZOTA_PLATFORM_POSITIONED_FILE_H_

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace zota {

class PositionedFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PositionedFile {
 public:
  enum class Mode {
    kRead,       // must exist
    kWrite,      // made when missing, kept as it is
    kReadWrite,  // made when missing, kept as it is
    kWriteAnew,  // made when missing, emptied when there
  };
  struct System;  // each twin's own

  // `what` names the step in a failure's text ("write", "read").
  PositionedFile(const std::string& path, Mode mode, const char* what);
  ~PositionedFile();
  PositionedFile(const PositionedFile&) = delete;
  PositionedFile& operator=(const PositionedFile&) = delete;

  void WriteAt(const std::string& bytes, std::int64_t offset);
  // Up to `length` bytes from `offset`; what lies beyond the end reads as zeros.
  std::string ReadAt(std::size_t length, std::int64_t offset);
  // Closes it, a failure to do so (data not written) raised as a failure to write.
  void Close();

 private:
  std::string path_;
  std::unique_ptr<System> system_;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_POSITIONED_FILE_H_
