#include "console/terminal_session.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/line_display.h"
#include "console/terminal_display.h"
#include "platform/exit_status.h"
#include "platform/terminal_keyboard.h"

namespace zota {

namespace {

constexpr int kOutputFd = 1;
constexpr int kErrorFd = 2;
constexpr int kInputFd = 0;
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// What a signal handler must put back and say. A handler can reach nothing but static storage,
// so this is the one piece of process-wide state; each part is filled before the flag that
// makes the handler use it is set, and the handler only reads it.
struct OnSignal {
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
  // A row of plain lines is partly out (a prompt before a wait): the notice starts a new line.
  volatile sig_atomic_t partial_line = 0;
};
OnSignal on_signal;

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
    WriteAll(kOutputFd, TerminalDisplay::kColourReset.data(), TerminalDisplay::kColourReset.size());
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

// Shows the screen before every wait for a key, so the operator never waits on a stale screen,
// whether or not the caller flushed. Pauses wait only when the session waits.
class SessionKeyboard : public Keyboard {
 public:
  SessionKeyboard(std::unique_ptr<Keyboard> keyboard, bool waits, std::function<void()> show)
      : keyboard_(std::move(keyboard)), waits_(waits), show_(std::move(show)) {}
  std::optional<char> ReadKey() override {
    show_();
    std::optional<char> key = keyboard_->ReadKey();
    on_signal.partial_line = 0;
    return key;
  }
  void Pause(int seconds) override {
    if (!waits_) return;
    show_();
    keyboard_->Pause(seconds);
    on_signal.partial_line = 0;
  }
  bool Waits() const override { return waits_; }

 private:
  std::unique_ptr<Keyboard> keyboard_;
  bool waits_;
  std::function<void()> show_;
};

// Standard error's lines, kept until the screen's last lines are out, so that a log taking both
// reads in order.
class DeferredErrorStream : public ErrorStream {
 public:
  void WriteLine(std::string_view line) override {
    pending_.append(line);
    pending_ += '\n';
  }
  void WriteOut() {
    WriteAll(kErrorFd, pending_.data(), pending_.size());
    pending_.clear();
  }

 private:
  std::string pending_;
};

class PosixTerminalSession : public TerminalSession, public InterruptNotice {
 public:
  // `small_width`: the width of a stdout terminal too small for the screen, which gets plain
  // lines broken to that width; 0 otherwise.
  PosixTerminalSession(bool output_is_terminal, bool input_is_terminal, int small_width);
  ~PosixTerminalSession() override;

  ScreenDisplay& display() override;
  Keyboard& keyboard() override { return *keyboard_; }
  ErrorStream* error_stream() override { return error_stream_.get(); }
  InterruptNotice& interrupt_notice() override { return *this; }
  void Arm(std::string_view line) override;
  void Close(const Screen& screen) override;

 private:
  void EnterRawMode();
  void InstallSignalHandlers();
  // Puts the terminal back as it was; safe to call again.
  void Restore();

  std::unique_ptr<TerminalDisplay> terminal_display_;
  std::unique_ptr<LineDisplay> line_display_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<DeferredErrorStream> error_stream_;
  bool raw_mode_ = false;
  termios saved_termios_{};
  bool handlers_installed_ = false;
  std::array<struct sigaction, kEndingSignals.size()> previous_actions_{};
  bool closed_ = false;
  bool restored_ = false;
};

PosixTerminalSession::~PosixTerminalSession() {
  // Without Close (an exception out of the run) the colours and cursor still go back.
  if (!closed_ && terminal_display_) {
    OutputSink(kOutputFd).Write(on_signal.restore_colours ? TerminalDisplay::kRestoreSequence
                                                          : TerminalDisplay::kShowCursorSequence);
  }
  Restore();
  if (error_stream_) error_stream_->WriteOut();
}

PosixTerminalSession::PosixTerminalSession(bool output_is_terminal, bool input_is_terminal,
                                           int small_width) {
  if (output_is_terminal && small_width == 0) {
    terminal_display_ =
        std::make_unique<TerminalDisplay>(OutputSink(kOutputFd), TerminalDisplay::kDefaultInterval,
                                          [] { on_signal.restore_colours = 1; });
  } else {
    line_display_ = std::make_unique<LineDisplay>(OutputSink(kOutputFd), small_width);
  }
  if (!output_is_terminal) error_stream_ = std::make_unique<DeferredErrorStream>();
  std::unique_ptr<Keyboard> keyboard;
  if (input_is_terminal) {
    keyboard = std::make_unique<TerminalKeyboard>(kInputFd);
    EnterRawMode();
  } else {
    keyboard = std::make_unique<StreamKeyboard>(kInputFd);
  }
  // A wait is for someone who sees the screen and can press a key; a batch step run from a
  // node's terminal with its output in a log must never stop on one.
  const bool waits = output_is_terminal && input_is_terminal;
  keyboard_ = std::make_unique<SessionKeyboard>(std::move(keyboard), waits, [this] {
    if (terminal_display_) terminal_display_->ShowNow();
    if (line_display_) {
      line_display_->ShowNow();
      on_signal.partial_line = line_display_->RowPartlyOut() ? 1 : 0;
    }
  });
  InstallSignalHandlers();
}

ScreenDisplay& PosixTerminalSession::display() {
  if (terminal_display_) return *terminal_display_;
  return *line_display_;
}

void PosixTerminalSession::Arm(std::string_view line) {
  on_signal.notice_armed = 0;
  std::string notice(line);
  // On the terminal's screen the notice goes on a fresh row below the cursor, cleared first.
  notice = terminal_display_ ? "\x1b[K" + notice + "\r\n" : notice + "\n";
  on_signal.notice_length = CopyForHandler(notice, on_signal.notice, sizeof on_signal.notice);
  on_signal.error_notice_length = 0;
  if (error_stream_) {
    on_signal.error_notice_length = CopyForHandler(std::string(line) + "\n", on_signal.error_notice,
                                                   sizeof on_signal.error_notice);
  }
  on_signal.notice_armed = 1;
}

void PosixTerminalSession::Close(const Screen& screen) {
  if (closed_) return;
  closed_ = true;
  if (terminal_display_) terminal_display_->Close(screen);
  if (line_display_) line_display_->Close(screen);
  Restore();
  if (error_stream_) error_stream_->WriteOut();
}

void PosixTerminalSession::EnterRawMode() {
  if (::tcgetattr(kInputFd, &saved_termios_) != 0) return;
  termios raw = saved_termios_;
  // Keys one at a time and no echo (the screen model echoes); signals stay, so Ctrl-C works.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(kInputFd, TCSANOW, &raw) == 0) raw_mode_ = true;
}

void PosixTerminalSession::InstallSignalHandlers() {
  on_signal.restore_sequence_length = 0;
  if (terminal_display_) {
    // A fresh line below the cursor, so the shell's prompt does not land inside the screen.
    std::string sequence = std::string(TerminalDisplay::kShowCursorSequence) + "\r\n";
    on_signal.restore_sequence_length =
        CopyForHandler(sequence, on_signal.restore_sequence, sizeof on_signal.restore_sequence);
  }
  on_signal.restore_colours = 0;
  on_signal.saved_termios = saved_termios_;
  on_signal.restore_termios = raw_mode_ ? 1 : 0;
  on_signal.notice_armed = 0;
  on_signal.partial_line = 0;
  struct sigaction action {};
  action.sa_handler = RestoreAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &action, &previous_actions_[i]);
  }
  handlers_installed_ = true;
}

void PosixTerminalSession::Restore() {
  if (restored_) return;
  restored_ = true;
  if (handlers_installed_) {
    on_signal.notice_armed = 0;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      ::sigaction(kEndingSignals[i], &previous_actions_[i], nullptr);
    }
  }
  if (raw_mode_) ::tcsetattr(kInputFd, TCSANOW, &saved_termios_);
}

// True when stdout is a terminal whose size is known and too small for the 80x25 screen.
bool IsSmallTerminal(int fd, winsize* size) {
  if (::ioctl(fd, TIOCGWINSZ, size) != 0 || size->ws_col == 0 || size->ws_row == 0) return false;
  return size->ws_col < TerminalSession::kMinimumColumns ||
         size->ws_row < TerminalSession::kMinimumRows;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open() {
  const bool output_is_terminal = ::isatty(kOutputFd) == 1;
  winsize size{};
  const bool small = output_is_terminal && IsSmallTerminal(kOutputFd, &size);
  if (small) {
    // Rows cut or shifted would show wrong figures: the text comes as lines, broken at blanks
    // to the terminal's width.
    std::string notice = "The terminal is " + std::to_string(size.ws_col) + "x" +
                         std::to_string(size.ws_row) + ", less than " +
                         std::to_string(kMinimumColumns) + "x" + std::to_string(kMinimumRows) +
                         ": plain lines follow.\n";
    WriteAll(kOutputFd, notice.data(), notice.size());
  }
  return std::make_unique<PosixTerminalSession>(output_is_terminal, ::isatty(kInputFd) == 1,
                                                small ? size.ws_col : 0);
}

}  // namespace zota
