/*
 * Checks by a table that only a leading forward slash makes a path absolute; backslash and
 * drive-letter forms and the empty path do not.
 */
#include <gtest/gtest.h>

#include "platform/system_file_system.h"

namespace zota {
namespace {

TEST(PosixSystemFileSystemTest, OnlyALeadingSlashMakesAPathAbsolute) {
  static const struct {
    const char* path;
    bool absolute;
  } cases[] = {
      {"/srv/bbs/report.txt", true}, {"report.txt", false},      {"sub/report.txt", false},
      {"\\bbs\\report.txt", false},  {"C:\\BBS\\REPORT", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}

}  // namespace
}  // namespace zota
