#include "console/terminal_session.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <functional>

#include "console/line_display.h"
#include "console/terminal_display.h"
#include "platform/terminal_keyboard.h"

namespace zota {

namespace {

constexpr int kOutputFd = 1;
constexpr int kInputFd = 0;
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// What a signal handler must put back. A handler can reach nothing but static storage, so this
// is the one piece of process-wide state; it is filled before the handlers go in and only read
// by them.
struct RestoreOnSignal {
  char sequence[32];
  std::size_t sequence_length = 0;
  volatile sig_atomic_t restore_termios = 0;
  termios saved_termios;
};
RestoreOnSignal restore_on_signal;

extern "C" void RestoreAndRaise(int signal_number) {
  if (restore_on_signal.sequence_length > 0) {
    ssize_t ignored =
        ::write(kOutputFd, restore_on_signal.sequence, restore_on_signal.sequence_length);
    (void)ignored;
  }
  if (restore_on_signal.restore_termios) {
    ::tcsetattr(kInputFd, TCSANOW, &restore_on_signal.saved_termios);
  }
  // The handler was reset to the default on entry: the signal ends the process as it would have.
  ::raise(signal_number);
}

// Shows the screen before every wait for a key, so the operator never waits on a stale screen,
// whether or not the caller flushed.
class ShowingKeyboard : public Keyboard {
 public:
  ShowingKeyboard(std::unique_ptr<Keyboard> keyboard, std::function<void()> show)
      : keyboard_(std::move(keyboard)), show_(std::move(show)) {}
  std::optional<char> ReadKey() override {
    show_();
    return keyboard_->ReadKey();
  }
  void Pause(int seconds) override {
    show_();
    keyboard_->Pause(seconds);
  }

 private:
  std::unique_ptr<Keyboard> keyboard_;
  std::function<void()> show_;
};

class PosixTerminalSession : public TerminalSession {
 public:
  PosixTerminalSession(bool output_is_terminal, bool input_is_terminal);
  ~PosixTerminalSession() override;

  ScreenDisplay& display() override;
  Keyboard& keyboard() override { return *keyboard_; }
  void Close(const Screen& screen) override;

 private:
  void EnterRawMode();
  void InstallSignalHandlers();
  // Puts the terminal back as it was; safe to call again.
  void Restore();

  std::unique_ptr<TerminalDisplay> terminal_display_;
  std::unique_ptr<LineDisplay> line_display_;
  std::unique_ptr<Keyboard> keyboard_;
  bool raw_mode_ = false;
  termios saved_termios_{};
  bool handlers_installed_ = false;
  std::array<struct sigaction, kEndingSignals.size()> previous_actions_{};
  bool closed_ = false;
  bool restored_ = false;
};

PosixTerminalSession::~PosixTerminalSession() {
  // Without Close (an exception out of the run) the colours and cursor still go back.
  if (!closed_ && terminal_display_) OutputSink(kOutputFd).Write(TerminalDisplay::kRestoreSequence);
  Restore();
}

PosixTerminalSession::PosixTerminalSession(bool output_is_terminal, bool input_is_terminal) {
  if (output_is_terminal) {
    terminal_display_ = std::make_unique<TerminalDisplay>(OutputSink(kOutputFd));
  } else {
    line_display_ = std::make_unique<LineDisplay>(OutputSink(kOutputFd));
  }
  std::unique_ptr<Keyboard> keyboard;
  if (input_is_terminal) {
    keyboard = std::make_unique<TerminalKeyboard>(kInputFd);
    EnterRawMode();
  } else {
    keyboard = std::make_unique<StreamKeyboard>(kInputFd);
  }
  keyboard_ = std::make_unique<ShowingKeyboard>(std::move(keyboard), [this] {
    if (terminal_display_) terminal_display_->ShowNow();
    if (line_display_) line_display_->ShowNow();
  });
  if (output_is_terminal || raw_mode_) InstallSignalHandlers();
}

ScreenDisplay& PosixTerminalSession::display() {
  if (terminal_display_) return *terminal_display_;
  return *line_display_;
}

void PosixTerminalSession::Close(const Screen& screen) {
  if (closed_) return;
  closed_ = true;
  if (terminal_display_) terminal_display_->Close(screen);
  if (line_display_) line_display_->Close(screen);
  Restore();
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
  restore_on_signal.sequence_length = 0;
  if (terminal_display_) {
    // A fresh line below the cursor, so the shell's prompt does not land inside the screen.
    constexpr std::string_view kOnSignal = "\r\n";
    std::string sequence = std::string(TerminalDisplay::kRestoreSequence) + std::string(kOnSignal);
    std::memcpy(restore_on_signal.sequence, sequence.data(), sequence.size());
    restore_on_signal.sequence_length = sequence.size();
  }
  restore_on_signal.saved_termios = saved_termios_;
  restore_on_signal.restore_termios = raw_mode_ ? 1 : 0;
  struct sigaction action {};
  action.sa_handler = RestoreAndRaise;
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
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      ::sigaction(kEndingSignals[i], &previous_actions_[i], nullptr);
    }
  }
  if (raw_mode_) ::tcsetattr(kInputFd, TCSANOW, &saved_termios_);
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open() {
  return std::make_unique<PosixTerminalSession>(::isatty(kOutputFd) == 1, ::isatty(kInputFd) == 1);
}

}  // namespace zota
