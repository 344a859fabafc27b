/*
 * Turns the errno of a failed call into a thrown Failure, with FailOpen picking out refused links
 * before handing over to Fail.
 */
#include "platform/posix_errors.h"

#include <errno.h>
#include <fcntl.h>

#include "platform/failure.h"

namespace zota {

namespace posix {

void Fail(int error, const std::string& name) {
  // By code alone EROFS would look like EACCES, as both map to 70.
  if (error == EROFS) throw Failure::ReadOnlyFileSystem(name);
  throw Failure(FailureCodeForErrno(error), name);
}

void FailOpen(int error, int flags, const std::string& name) {
  if (error == ELOOP && (flags & O_NOFOLLOW) != 0) throw LinkRefused(name);
  Fail(error, name);
}

}  // namespace posix
}  // namespace zota
