/*
 * Checks the file-name padding and the 32-bit pointer layout against literal names and bytes.
 * Encoder and decoder are each compared with the bytes, so the same mistake in both would still
 * show.
 */
#include "host/record_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

TEST(RecordLayoutTest, LastReadFileNameHasAtLeastTwoDigits) {
  static const struct {
    int conference;
    const char* name;
  } cases[] = {
      {1, "SFMSG01.LMR"}, {12, "SFMSG12.LMR"}, {100, "SFMSG100.LMR"}, {9999, "SFMSG9999.LMR"}};
  for (const auto& c : cases) EXPECT_EQ(LastReadFileBaseName(c.conference), c.name) << c.conference;
}

TEST(RecordLayoutTest, PointersAreSignedLittleEndian) {
  static const struct {
    std::int32_t pointer;
    const char* bytes;  // four bytes
  } cases[] = {{0, "\x00\x00\x00\x00"},
               {0x01020304, "\x04\x03\x02\x01"},
               {-1, "\xff\xff\xff\xff"},
               {2147483647, "\xff\xff\xff\x7f"},
               {-2147483647 - 1, "\x00\x00\x00\x80"}};
  for (const auto& c : cases) {
    std::string encoded;
    AppendFixed32(encoded, c.pointer);
    // The length 4 is needed because the bytes hold zeros: without it the string for pointer 0
    // would be empty.
    EXPECT_EQ(encoded, std::string(c.bytes, 4)) << c.pointer;
    EXPECT_EQ(DecodeFixed32(c.bytes), c.pointer) << c.pointer;
  }
}

}  // namespace
}  // namespace zota
