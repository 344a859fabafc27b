#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

TEST(Cp437Test, EveryByteComesBackFromItsUtf8ButNulWhichShowsAsABlank) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  std::string expected = every;
  expected[0] = ' ';
  EXPECT_EQ(Cp437FromUtf8(Utf8FromCp437(every)), expected);
}

TEST(Cp437Test, WhatCp437CannotShowBecomesAQuestionMark) {
  static const struct {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"Zo\xC3\xAB", "Zo\x89"},     // ë
      {"\xE2\x82\xAC 5", "? 5"},    // the euro sign has no glyph in CP437
      {"\xF0\x9F\x98\x80!", "?!"},  // nor has an emoji beyond 16 bits
      {"a\xC3", "a?"},              // a character cut short
      {"\xC3(", "?("},              // a lead byte without its continuation
      {"\x80x", "?x"},              // a continuation byte alone
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace zota
