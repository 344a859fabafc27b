/*
 * Runs TerminalKeyboard on a pipe in place of a terminal, checking how bytes fold into keys and
 * how a waiting key cuts a pause short.
 */
#include "platform/posix_terminal_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace zota {
namespace {

// A pipe standing in for stdin.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Pipe() {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriteEnd() {
    ::close(fds_[1]);
    // Keeps the destructor from closing it twice.
    fds_[1] = -1;
  }
  int read_fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

std::string ReadAll(Keyboard& keyboard) {
  std::string keys;
  while (std::optional<char> key = keyboard.ReadKey()) keys += *key;
  return keys;
}

TEST(TerminalKeyboardTest, AnEscapeSequenceIsOneKey) {
  Pipe pipe;
  pipe.Send("\x1b[A\x1b[15~x\n\x7f\x1bOPy");
  // ReadAll stops only at end of input, which needs the write end closed.
  pipe.CloseWriteEnd();
  TerminalKeyboard keyboard(pipe.read_fd());
  // In order: arrow, function key, x, line feed as \r, DEL as \b, ESC O P, y.
  EXPECT_EQ(ReadAll(keyboard), "\x1b\x1bx\r\b\x1by");
}

TEST(TerminalKeyboardTest, AKeyEndsAPauseAndIsConsumed) {
  Pipe pipe;
  pipe.Send("kz");
  TerminalKeyboard keyboard(pipe.read_fd());
  const auto start = std::chrono::steady_clock::now();
  keyboard.Pause(30);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(keyboard.ReadKey(), 'z');
  // Returns before polling, as no time is left.
  keyboard.Pause(0);
}

}  // namespace
}  // namespace zota
