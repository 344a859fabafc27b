/*
 * Checks the DOS name rules through their public functions: wildcard matching, natural ordering
 * and ASCII upper-casing. Matching runs through a table of names and patterns. Ordering is tested
 * twice, once by sorting a mixed list and once by comparing names pair by pair, since std::sort
 * needs a strict order. The tests share no state and touch no files.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zota {
namespace {

// Both sides are split at their last dot, so ZOTA7.DAT.WRK has the extension WRK and fails
// ZOTA*.DAT. A pattern without a dot asks for an empty extension: ZOTA* takes ZOTADATE but not
// ZOTA.WHO.
TEST(DosNamesTest, MatchesWildcardsByNameAndExtension) {
  static const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"ZOTA7.DAT", "ZOTA*.DAT", true},
      {"zota12345.dat", "ZOTA*.DAT", true},
      {"ZOTA.DAT", "ZOTA*.DAT", true},
      {"ZOTAX.DAT", "ZOTA*.DAT", true},
      {"ZOTA7.DAT.WRK", "ZOTA*.DAT", false},
      {"ZOTA7.WRK", "ZOTA*.DAT", false},
      {"ZOTA7.TMP", "ZOTA*.DAT", false},
      {"ZOTA7.DATA", "ZOTA*.DAT", false},
      {"ZOTA7", "ZOTA*.DAT", false},
      {"XZOTA7.DAT", "ZOTA*.DAT", false},
      {"ZOTA7.TMP", "zota*.tmp", true},
      {"ZOTA7.DAT.WRK", "ZOTA*.WRK", true},
      {"ZOTADATE", "ZOTA*.", true},
      {"ZOTADATE", "ZOTA*", true},
      {"ZOTA.WHO", "ZOTA*", false},
      {"ZOTA.WHO", "ZOTA*.", false},
      {"ZOTA.WHO", "*.*", true},
      {"ZOTADATE", "*.*", true},
      {"A.B.C", "*.*", true},
      {"ZOTA.WHO", "*.WHO", true},
      {"ZOTA.WHO", "ZOTA.W?O", true},
      {"ZOTA.WO", "ZOTA.W?O", false},
      {"ZOTA.WH", "ZOTA.WH?", true},  // a "?" at the end also matches nothing
      {"ZOTA7.DAT", "ZOTA?.DAT", true},
      {"ZOTA.DAT", "ZOTA?.DAT", true},
      {"ZOTA12.DAT", "ZOTA?.DAT", false},
      {"ZOTA12.DAT", "ZOTA??.DAT", true},
      {"ZOTA12.DAT", "Z*2.DAT", true},
      {"ZOTA12.DAT", "Z*3.DAT", false},
      {"SFMSG100.LMR", "SFMSG*.LMR", true},
      {"LONGFILENAME.TEXT", "LONG*.TEXT", true},
      {"ZOTA.CFG", "ZOTA.CFG", true},
      {"zota.cfg", "ZOTA.CFG", true},
      {"ZOTA.CFG", "ZOTA.CF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches)
        << c.name << " against " << c.pattern;
  }
}

TEST(DosNamesTest, NaturalOrderComparesDigitRunsAsNumbers) {
  // ZOTA02, ZOTA2 and zota2 tie as numbers; the tie falls to the upper-cased text, where 0 sorts
  // before 2, then to the raw bytes, where Z sorts before z. The twenty-digit name would overflow
  // a 64-bit integer, so it passes only while runs are compared by length and digits.
  std::vector<std::string> names = {"ZOTA12345.DAT", "zota10.dat", "ZOTA2.DAT",
                                    "ZOTA.DAT",      "ZOTA1.DAT",  "ZOTAX.DAT",
                                    "ZOTA02.DAT",    "zota2.dat",  "ZOTA99999999999999999999.DAT"};
  std::sort(names.begin(), names.end(), NaturalLess);
  EXPECT_EQ(names, (std::vector<std::string>{"ZOTA.DAT", "ZOTA1.DAT", "ZOTA02.DAT", "ZOTA2.DAT",
                                             "zota2.dat", "zota10.dat", "ZOTA12345.DAT",
                                             "ZOTA99999999999999999999.DAT", "ZOTAX.DAT"}));
}

TEST(DosNamesTest, NaturalOrderIsStrict) {
  // Every pair in exactly one order, or equal only when identical: listings never depend on
  // the order the file system returns names in.
  const std::vector<std::string> names = {"ZOTA7.DAT",  "zota7.dat",  "ZOTA007.DAT",
                                          "Zota7.Dat",  "ZOTA7.DA",   "ZOTA7",
                                          "ZOTA70.DAT", "ZOTA_7.DAT", "ZOTA 7.DAT"};
  for (const auto& a : names) {
    EXPECT_FALSE(NaturalLess(a, a)) << a;
    for (const auto& b : names) {
      if (a == b) continue;
      // Differing results mean exactly one direction is true; two names treated as equal would
      // give false both ways and fail here.
      EXPECT_NE(NaturalLess(a, b), NaturalLess(b, a)) << a << " " << b;
    }
  }
}

TEST(DosNamesTest, UpperCasesOnlyAsciiLetters) {
  EXPECT_EQ(ToUpperAscii("zota12.dat"), "ZOTA12.DAT");
  // Bytes above 127 must pass through unchanged.
  EXPECT_EQ(ToUpperAscii("a-z_\x84\xe9{}"), "A-Z_\x84\xe9{}");
}

}  // namespace
}  // namespace zota
