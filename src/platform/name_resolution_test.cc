/*
 * Checks NativeName alone, without touching the file system: a table of names against their native
 * forms, then the names it refuses.
 */
#include "platform/name_resolution.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "testing/failure_matchers.h"

namespace zota {
namespace {

TEST(NameResolutionTest, NativeNameTurnsDosSeparatorsIntoOne) {
  static const struct {
    const char* name;
    const char* native;
  } cases[] = {
      {"C\\BBS\\ZOTA.CFG", "C/BBS/ZOTA.CFG"},
      {"\\bbs\\\\node1\\", "/bbs/node1"},
      {"/bbs//node1/\\ZOTA.WHO", "/bbs/node1/ZOTA.WHO"},
      {"\\", "/"},
      {"//", "/"},
      {"ZOTA.WHO", "ZOTA.WHO"},
      {".\\ZOTA.WHO", "./ZOTA.WHO"},
  };
  for (const auto& c : cases) EXPECT_EQ(NativeName(c.name), c.native) << c.name;
}

TEST(NameResolutionTest, EmptyNameOrNulIsABadFileName) {
  // The length 9 keeps the NUL and what follows it; without it the string would end at "ZOTA", a
  // valid name.
  for (const std::string& name : {std::string(), std::string("ZOTA\0.DAT", 9)}) {
    EXPECT_THAT([&] { NativeName(name); }, ThrowsFailure(kBadFileName, name)) << name;
  }
}

}  // namespace
}  // namespace zota
