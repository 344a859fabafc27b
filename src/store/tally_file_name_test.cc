/*
 * Checks the tally file names in both directions, number to name and name to number, and the
 * swapping of extensions.
 */
#include "store/tally_file_name.h"

#include <gtest/gtest.h>

namespace zota {
namespace {

TEST(TallyFileNameTest, NamesEveryUserWithAllDigits) {
  static const struct {
    std::int32_t user;
    const char* tally;
    const char* set_aside;
    const char* working;
  } cases[] = {
      {7, "ZOTA7.DAT", "ZOTA7.TMP", "ZOTA7.WRK"},
      {1234, "ZOTA1234.DAT", "ZOTA1234.TMP", "ZOTA1234.WRK"},
      {12345, "ZOTA12345.DAT", "ZOTA12345.TMP", "ZOTA12345.WRK"},
      {0, "ZOTA0.DAT", "ZOTA0.TMP", "ZOTA0.WRK"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TallyFileName(c.user), c.tally);
    EXPECT_EQ(SetAsideTallyFileName(c.user), c.set_aside);
    EXPECT_EQ(WorkingTallyFileName(c.user), c.working);
  }
}

TEST(TallyFileNameTest, TakesTheUserNumberBackFromTheName) {
  // ZOTAX.DAT has no digits where the number should start and ZOTA has nothing after the prefix;
  // both give 0, the same as a real ZOTA0.DAT.
  static const struct {
    const char* name;
    double user;
  } cases[] = {
      {"ZOTA7.DAT", 7},         {"ZOTA1234.DAT", 1234}, {"ZOTA12345.DAT", 12345}, {"ZOTA7.TMP", 7},
      {"ZOTA.DAT", 0},          {"ZOTAX.DAT", 0},       {"ZOTA0.DAT", 0},         {"ZOTA", 0},
      {"ZOTA32767.DAT", 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(UserNumberOfTallyFile(c.name), c.user) << c.name;

  // The round trip covers the steps where a digit is added (9 to 10, 9999 to 10000) and a number
  // beyond 16 bits, so no width is cut or padded.
  for (std::int32_t user : {1, 9, 10, 9999, 10000, 32767, 1000000}) {
    EXPECT_EQ(UserNumberOfTallyFile(TallyFileName(user)), user);
  }
}

TEST(TallyFileNameTest, ReplacesTheExtension) {
  EXPECT_EQ(WithExtension("ZOTA7.TMP", ".DAT"), "ZOTA7.DAT");
  EXPECT_EQ(WithExtension("ZOTA12345.DAT", ".TMP"), "ZOTA12345.TMP");
  EXPECT_EQ(WithExtension("ZOTA12.DAT", ".WRK"), "ZOTA12.WRK");
}

}  // namespace
}  // namespace zota
