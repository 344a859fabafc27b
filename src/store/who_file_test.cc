/*
 * Checks the bytes written to ZOTA.WHO, the numbers read back from various contents, and the
 * failures for a missing file. Writing and reading are tested apart, each against literal text, so
 * an error shared by both could not hide.
 */
#include "store/who_file.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "testing/failure_matchers.h"
#include "testing/memory_fixture.h"

namespace zota {
namespace {

using WhoFileTest = MemoryFixture;

TEST_F(WhoFileTest, WritesOneLineAfreshInThePrintedNumberForm) {
  // The old content is longer than the new line, so any of it left over would show.
  WriteOwn("ZOTA.WHO", " 1234 \r\n 99 \r\n");
  WriteWhoFile(context_, 12);
  EXPECT_EQ(ReadOwn("ZOTA.WHO"), " 12 \r\n");
  // The minus sign takes the place of the leading space.
  WriteWhoFile(context_, -4);
  EXPECT_EQ(ReadOwn("ZOTA.WHO"), "-4 \r\n");
  WriteWhoFile(context_, 2.5);
  EXPECT_EQ(ReadOwn("ZOTA.WHO"), " 2.5 \r\n");
}

TEST_F(WhoFileTest, ReadsOneNumberItemIntoA16BitInteger) {
  static const struct {
    const char* content;
    int user;
    int failure;  // 0 when the read succeeds
  } cases[] = {
      {" 12 \r\n", 12, 0},
      {"-4 \r\n", -4, 0},
      {"7", 7, 0},
      {" 2.5 \r\n", 2, 0},
      {" 3.5 \r\n", 4, 0},
      {"abc\r\n", 0, 0},
      {" 32767 ", 32767, 0},
      {"12,13\r\n", 12, 0},
      {"", 0, kInputPastEndOfFile},
      {"\x1a 12 ", 0, kInputPastEndOfFile},
      {" 40000 ", 0, kOverflow},
      {"-32769", 0, kOverflow},
  };
  for (const auto& c : cases) {
    WriteOwn("ZOTA.WHO", c.content);
    if (c.failure == 0) {
      EXPECT_EQ(ReadWhoFile(context_), c.user) << c.content;
    } else {
      EXPECT_THAT([&] { ReadWhoFile(context_); }, ThrowsFailure(c.failure)) << c.content;
    }
    EXPECT_EQ(ReadOwn("ZOTA.WHO"), c.content) << "reading leaves it as it was";
  }
}

TEST_F(WhoFileTest, MissingFileCannotBeReadOrDeleted) {
  EXPECT_THAT([&] { ReadWhoFile(context_); }, ThrowsFailure(kFileNotFound));
  WriteWhoFile(context_, 3);
  DeleteWhoFile(context_);
  EXPECT_FALSE(OwnExists("ZOTA.WHO"));
  EXPECT_THAT([&] { DeleteWhoFile(context_); }, ThrowsFailure(kFileNotFound))
      << "deleted a missing ZOTA.WHO";
}

}  // namespace
}  // namespace zota
