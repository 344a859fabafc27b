/*
 * Feeds a StreamKeyboard from a string in memory and checks the keys it hands back, up to and past
 * the end of input.
 */
#include "platform/stream_keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

TEST(StreamKeyboardTest, BytesUntilTheEndOfInputWithLineEndsAsEnter) {
  // CR LF gives one Enter but CR CR gives two, so these ten bytes become nine keys.
  const std::string input = "a\r\nb\nc\r\rd\x7f";
  std::size_t next = 0;
  StreamKeyboard keyboard([&]() -> std::optional<unsigned char> {
    if (next == input.size()) return std::nullopt;
    return static_cast<unsigned char>(input[next++]);
  });
  keyboard.Pause(60);  // returns at once and takes nothing
  std::string keys;
  while (std::optional<char> key = keyboard.ReadKey()) keys += *key;
  EXPECT_EQ(keys, "a\rb\rc\r\rd\x7f");
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
  EXPECT_FALSE(keyboard.Waits());
}

}  // namespace
}  // namespace zota
