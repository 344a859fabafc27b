// Numbered failures with their standard texts, raised by a step and caught by a handler or the
// driver's failure report.
#ifndef ZOTA_PLATFORM_FAILURE_H_
#define ZOTA_PLATFORM_FAILURE_H_

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zota {

// The failure codes the system raises.
enum FailureCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kTypeMismatch = 13,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The standard text of a failure code ("File not found" for 53); "Unprintable error" for a code
// the system does not know.
std::string_view FailureText(int code);

// A failure of a file or conversion step. `file()` names the file concerned as the run formed
// its name, or is empty.
class Failure : public std::runtime_error {
 public:
  explicit Failure(int code, std::string file = "");
  // 70 (kPermissionDenied) for a change refused because the file system holding `file` is
  // mounted read-only: the code alone would send the sysop to the file modes.
  static Failure ReadOnlyFileSystem(std::string file);

  int code() const { return code_; }
  const std::string& file() const { return file_; }
  bool read_only_file_system() const { return read_only_file_system_; }

  // The first line of the failure report: the text, then ": " and the file where there is one.
  std::string ReportLine() const;

 private:
  int code_;
  std::string file_;
  bool read_only_file_system_ = false;
};

// A symbolic link found where one of the program's own files should be (75, naming it). The
// handlers that end a run with a message of their own let it through, so that the run ends with
// the failure report.
class LinkRefused : public Failure {
 public:
  explicit LinkRefused(std::string file) : Failure(kPathFileAccessError, std::move(file)) {}
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_FAILURE_H_
