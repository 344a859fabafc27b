/*
 * Maps errno values many-to-one onto the numbered failures in one switch; the value is passed in,
 * so a caller has to take errno before a later call can change it.
 */
#include "platform/errno_failure.h"

#include <cerrno>

#include "platform/failure.h"

namespace zota {

int FailureCodeForErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EEXIST:
      return kFileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
#ifdef EDQUOT  // a quota used up; the C runtime of Windows has no such error
    case EDQUOT:
#endif
    case EFBIG:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EIO:
      return kDeviceIoError;
    case EXDEV:
      return kRenameAcrossDisks;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case ENOMEM:
      return kOutOfMemory;
    case EBADF:
      return kBadFileNameOrNumber;
    case EISDIR:
      return kPathFileAccessError;
  }
  // An errno without a case, 0 included, ends here, so the result is still a code that FailureText
  // knows.
  return kPathFileAccessError;
}

}  // namespace zota
