// gmock matchers for a step that must end with a Failure:
//   EXPECT_THAT([&] { reader.ReadLine(); }, ThrowsFailure(kInputPastEndOfFile));
//   EXPECT_THAT([&] { Open(name); }, ThrowsFailure(kPathNotFound, name));
#ifndef ZOTA_TESTING_FAILURE_MATCHERS_H_
#define ZOTA_TESTING_FAILURE_MATCHERS_H_

#include <gmock/gmock.h>

#include <string>

#include "platform/failure.h"

namespace zota {

// Matches a callable that raises a Failure with this code (whatever file it names).
inline auto ThrowsFailure(int code) {
  return ::testing::Throws<Failure>(::testing::Property("code", &Failure::code, code));
}

// Matches a callable that raises a Failure with this code naming this file.
inline auto ThrowsFailure(int code, const std::string& file) {
  return ::testing::Throws<Failure>(
      ::testing::AllOf(::testing::Property("code", &Failure::code, code),
                       ::testing::Property("file", &Failure::file, file)));
}

}  // namespace zota

#endif  // ZOTA_TESTING_FAILURE_MATCHERS_H_
