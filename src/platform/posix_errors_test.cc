/*
 * Checks FailureCodeForErrno against a table of errno values and expected codes, with no system
 * call made.
 */
#include "platform/posix_errors.h"

#include <errno.h>
#include <gtest/gtest.h>

namespace zota {
namespace {

TEST(FailureCodeForErrnoTest, MapsEveryKindOfFailure) {
  static const struct {
    int error;
    int code;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {EEXIST, 58}, {EACCES, 70}, {EPERM, 70},
      {EROFS, 70},  {ENOSPC, 61},  {EDQUOT, 61}, {EMFILE, 67}, {ENFILE, 67},
      {EIO, 57},    {EXDEV, 74},   {EINVAL, 64}, {EISDIR, 75}, {ENAMETOOLONG, 64},
      {EBUSY, 75},  {ETXTBSY, 75}, {ELOOP, 75},  {ENOMEM, 7},
  };
  // Several errnos share a code (EISDIR, EBUSY, ETXTBSY and ELOOP all give 75), so a mismatch
  // prints the errno to identify its row.
  for (const auto& c : cases) EXPECT_EQ(FailureCodeForErrno(c.error), c.code) << c.error;
}

}  // namespace
}  // namespace zota
