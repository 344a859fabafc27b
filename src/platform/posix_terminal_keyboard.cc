/*
 * Turns the bytes of a raw terminal into single keys, folding line feed into carriage return, DEL
 * into backspace and an escape sequence into ESC. ReadKey blocks for the first byte, while the
 * rest of a sequence is awaited with short polls. Input that is not a console goes to a
 * StreamKeyboard over the same byte reader.
 */
#include "platform/posix_terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "platform/console_keyboard.h"
#include "platform/stream_keyboard.h"

namespace zota {

namespace {

// The bytes of an escape sequence arrive together; a lone ESC is followed by nothing.
constexpr int kEscapeSequenceGapMs = 30;
constexpr int kInputFd = 0;

std::optional<unsigned char> ReadOneByte(int fd) {
  while (true) {
    unsigned char byte = 0;
    ssize_t n = ::read(fd, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    // End of input and a read error look the same to the caller.
    return std::nullopt;
  }
}

}  // namespace

std::optional<char> TerminalKeyboard::ReadKey() {
  std::optional<unsigned char> byte = ReadByte();
  if (!byte) return std::nullopt;
  switch (*byte) {
    case 27:
      SkipEscapeSequence();
      return static_cast<char>(27);
    case '\n':
      return '\r';
    case 127:
      return static_cast<char>(8);
    default:
      return static_cast<char>(*byte);
  }
}

void TerminalKeyboard::Pause(int seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  while (true) {
    // Counted anew from the fixed end each time round, so interruptions do not lengthen the pause.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return;
    pollfd poll_fd{fd_, POLLIN, 0};
    int ready = ::poll(&poll_fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // ReadKey rather than ReadByte, so that an arrow key is consumed whole and leaves no stray
    // bytes for the next read.
    if (ready > 0) ReadKey();
    return;
  }
}

std::optional<unsigned char> TerminalKeyboard::ReadByte() { return ReadOneByte(fd_); }

bool TerminalKeyboard::WaitForByte(int milliseconds) {
  pollfd poll_fd{fd_, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&poll_fd, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (poll_fd.revents & POLLIN) != 0;
}

void TerminalKeyboard::SkipEscapeSequence() {
  if (!WaitForByte(kEscapeSequenceGapMs)) return;
  std::optional<unsigned char> introducer = ReadByte();
  // A byte other than these two is consumed along with the ESC: ESC followed at once by "x" gives
  // only ESC.
  if (!introducer || (*introducer != '[' && *introducer != 'O')) return;
  // Parameters and intermediates run up to a final byte in @ to ~.
  while (WaitForByte(kEscapeSequenceGapMs)) {
    std::optional<unsigned char> byte = ReadByte();
    if (!byte || (*byte >= 0x40 && *byte <= 0x7E)) return;
  }
}

std::unique_ptr<Keyboard> OpenStandardInputKeyboard(bool console) {
  if (console) return std::make_unique<TerminalKeyboard>(kInputFd);
  return std::make_unique<StreamKeyboard>([] { return ReadOneByte(kInputFd); });
}

}  // namespace zota
