/*
 * Sorts Win32 error codes into the program's coarser failure codes and throws the result as a
 * Failure carrying the caller's name. FailLast hands the thread's last error to Fail, which
 * classifies it through FailureCodeForWindowsError.
 */
#include "platform/windows_errors.h"

#include <windows.h>

#include "platform/failure.h"

namespace zota {

int FailureCodeForWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
      return kPathNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return kFileAlreadyExists;
    case ERROR_ACCESS_DENIED:
    // A file held open by another program thus reports the same code as one whose access rights
    // forbid the call.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
      return kPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return kDiskFull;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyFiles;
    case ERROR_NOT_READY:
      return kDiskNotReady;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_SEEK:
      return kDiskMediaError;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
      return kDeviceIoError;
    // Rename passes MoveFileExW no flags, so a move to another volume fails with this instead of
    // copying.
    case ERROR_NOT_SAME_DEVICE:
      return kRenameAcrossDisks;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_PARAMETER:
      return kBadFileName;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kOutOfMemory;
    case ERROR_INVALID_HANDLE:
      return kBadFileNameOrNumber;
  }
  // Unlisted codes end here, even 0, so a caller gets a failure code for whatever it passes.
  return kPathFileAccessError;
}

namespace windows {

void Fail(unsigned long error, const std::string& name) {
  // Tested before the mapping, which would fold it into plain kPermissionDenied.
  if (error == ERROR_WRITE_PROTECT) throw Failure::ReadOnlyFileSystem(name);
  throw Failure(FailureCodeForWindowsError(error), name);
}

// Call this before any other Win32 call, cleanup included, since that may overwrite the thread's
// last error.
void FailLast(const std::string& name) { Fail(GetLastError(), name); }

}  // namespace windows
}  // namespace zota
