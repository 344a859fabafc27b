#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/console.h"
#include "platform/exit_status.h"

namespace zota {

namespace {

constexpr int kOutputFd = 1;
constexpr int kErrorFd = 2;
constexpr int kInputFd = 0;
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

int FdOf(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput:
      return kInputFd;
    case StandardStream::kOutput:
      return kOutputFd;
    case StandardStream::kError:
      return kErrorFd;
  }
  return kOutputFd;
}

// What a signal handler must put back and say. A handler can reach nothing but static storage,
// so this is the one piece of process-wide state; each part is filled before the flag that
// makes the handler use it is set, and the handler only reads it.
struct OnSignal {
  char colour_reset[32];
  std::size_t colour_reset_length = 0;
  char restore_sequence[32];
  std::size_t restore_sequence_length = 0;
  // Set once the display sent a colour: only then are the terminal's colours put back, so that
  // a run printed in the colours it found leaves them as they were.
  volatile sig_atomic_t restore_colours = 0;
  volatile sig_atomic_t restore_termios = 0;
  termios saved_termios;
  // The interrupt notice, as bytes for standard output and for standard error.
  char notice[512];
  std::size_t notice_length = 0;
  char error_notice[512];
  std::size_t error_notice_length = 0;
  volatile sig_atomic_t notice_armed = 0;
  volatile sig_atomic_t partial_line = 0;
};
OnSignal on_signal;

bool handlers_installed = false;
std::array<struct sigaction, kEndingSignals.size()> previous_actions{};
bool raw_mode = false;
termios saved_termios{};

// Async-signal-safe: write() alone.
void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

extern "C" void RestoreAndEnd(int signal_number) {
  if (on_signal.restore_colours) {
    WriteAll(kOutputFd, on_signal.colour_reset, on_signal.colour_reset_length);
  }
  WriteAll(kOutputFd, on_signal.restore_sequence, on_signal.restore_sequence_length);
  if (on_signal.restore_termios) {
    ::tcsetattr(kInputFd, TCSANOW, &on_signal.saved_termios);
  }
  if (on_signal.notice_armed) {
    if (on_signal.partial_line) WriteAll(kOutputFd, "\n", 1);
    WriteAll(kOutputFd, on_signal.notice, on_signal.notice_length);
    WriteAll(kErrorFd, on_signal.error_notice, on_signal.error_notice_length);
    ::_exit(kExitInterrupted);
  }
  // The handler was reset to the default on entry: the signal ends the process as it would have.
  ::raise(signal_number);
}

// Copies `text` into a handler's buffer, cut to its size.
std::size_t CopyForHandler(std::string_view text, char* buffer, std::size_t size) {
  std::size_t length = std::min(text.size(), size);
  std::memcpy(buffer, text.data(), length);
  return length;
}

}  // namespace

bool IsConsole(StandardStream stream) { return ::isatty(FdOf(stream)) == 1; }

std::optional<ConsoleSize> ConsoleWindowSize() {
  winsize size{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return ConsoleSize{size.ws_col, size.ws_row};
}

void EnterConsoleModes(bool, bool raw_keys) {
  if (!raw_keys || ::tcgetattr(kInputFd, &saved_termios) != 0) return;
  termios raw = saved_termios;
  // Keys one at a time and no echo; signals stay, so Ctrl-C works.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(kInputFd, TCSANOW, &raw) != 0) return;
  raw_mode = true;
  on_signal.saved_termios = saved_termios;
  on_signal.restore_termios = 1;
}

void RestoreConsoleModes() {
  if (!raw_mode) return;
  raw_mode = false;
  on_signal.restore_termios = 0;
  ::tcsetattr(kInputFd, TCSANOW, &saved_termios);
}

void InstallInterruptHandlers(std::string_view colour_reset, std::string_view restore_sequence) {
  on_signal.colour_reset_length =
      CopyForHandler(colour_reset, on_signal.colour_reset, sizeof on_signal.colour_reset);
  on_signal.restore_sequence_length = CopyForHandler(restore_sequence, on_signal.restore_sequence,
                                                     sizeof on_signal.restore_sequence);
  on_signal.restore_colours = 0;
  on_signal.notice_armed = 0;
  on_signal.partial_line = 0;
  struct sigaction action {};
  action.sa_handler = RestoreAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &action, &previous_actions[i]);
  }
  handlers_installed = true;
}

void RemoveInterruptHandlers() {
  if (!handlers_installed) return;
  handlers_installed = false;
  on_signal.notice_armed = 0;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
  }
}

void NoteColoursSent() { on_signal.restore_colours = 1; }

void NoteRowPartlyOut(bool partly_out) { on_signal.partial_line = partly_out ? 1 : 0; }

void ArmInterruptNotice(std::string_view output_text, std::string_view error_text) {
  on_signal.notice_armed = 0;
  on_signal.notice_length = CopyForHandler(output_text, on_signal.notice, sizeof on_signal.notice);
  on_signal.error_notice_length =
      CopyForHandler(error_text, on_signal.error_notice, sizeof on_signal.error_notice);
  on_signal.notice_armed = 1;
}

}  // namespace zota
