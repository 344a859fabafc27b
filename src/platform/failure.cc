#include "platform/failure.h"

namespace zota {

std::string_view FailureText(int code) {
  switch (code) {
    case 5:
      return "Illegal function call";
    case 6:
      return "Overflow";
    case 7:
      return "Out of memory";
    case 9:
      return "Subscript out of range";
    case 13:
      return "Type mismatch";
    case 52:
      return "Bad file name or number";
    case 53:
      return "File not found";
    case 54:
      return "Bad file mode";
    case 55:
      return "File already open";
    case 57:
      return "Device I/O error";
    case 58:
      return "File already exists";
    case 61:
      return "Disk full";
    case 62:
      return "Input past end of file";
    case 63:
      return "Bad record number";
    case 64:
      return "Bad file name";
    case 67:
      return "Too many files";
    case 70:
      return "Permission denied";
    case 71:
      return "Disk not ready";
    case 72:
      return "Disk-media error";
    case 74:
      return "Rename across disks";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
  }
  return "Unprintable error";
}

Failure::Failure(int code, std::string file)
    : std::runtime_error(std::string(FailureText(code))), code_(code), file_(std::move(file)) {}

std::string Failure::ReportLine() const {
  std::string line(FailureText(code_));
  if (!file_.empty()) line += ": " + file_;
  return line;
}

}  // namespace zota
