/*
 * Looks up the text of a numeric failure code in one table and builds the exception that carries
 * the code and the file name. The text is fixed as what() at construction, while ReportLine looks
 * it up again from the stored code.
 */
#include "platform/failure.h"

namespace zota {

namespace {

struct KnownFailure {
  FailureCode code;
  std::string_view text;
};

// Searched by code, so the order of rows is free; a code without a row gets the fallback text.
constexpr KnownFailure kKnownFailures[] = {
    {kIllegalFunctionCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of memory"},
    {kSubscriptOutOfRange, "Subscript out of range"},
    {kTypeMismatch, "Type mismatch"},
    {kBadFileNameOrNumber, "Bad file name or number"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "Bad file mode"},
    {kFileAlreadyOpen, "File already open"},
    {kDeviceIoError, "Device I/O error"},
    {kFileAlreadyExists, "File already exists"},
    {kDiskFull, "Disk full"},
    {kInputPastEndOfFile, "Input past end of file"},
    {kBadRecordNumber, "Bad record number"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kDiskMediaError, "Disk-media error"},
    {kRenameAcrossDisks, "Rename across disks"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
};

}  // namespace

std::string_view FailureText(int code) {
  for (const KnownFailure& known : kKnownFailures) {
    if (known.code == code) return known.text;
  }
  return "Unprintable error";
}

Failure::Failure(int code, std::string file)
    : std::runtime_error(std::string(FailureText(code))), code_(code), file_(std::move(file)) {}

// The code stays 70, so a handler that checks only the code treats this as an ordinary permission
// failure.
Failure Failure::ReadOnlyFileSystem(std::string file) {
  Failure failure(kPermissionDenied, std::move(file));
  failure.read_only_file_system_ = true;
  return failure;
}

// Code 53 with file A.DAT gives "File not found: A.DAT".
std::string Failure::ReportLine() const {
  std::string line(FailureText(code_));
  if (!file_.empty()) line += ": " + file_;
  return line;
}

}  // namespace zota
