#include "platform/posix_errors.h"

#include <errno.h>
#include <fcntl.h>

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
    case EDQUOT:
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
  return kPathFileAccessError;
}

namespace posix {

void Fail(int error, const std::string& name) {
  if (error == EROFS) throw Failure::ReadOnlyFileSystem(name);
  throw Failure(FailureCodeForErrno(error), name);
}

void FailOpen(int error, int flags, const std::string& name) {
  if (error == ELOOP && (flags & O_NOFOLLOW) != 0) throw LinkRefused(name);
  Fail(error, name);
}

}  // namespace posix
}  // namespace zota
