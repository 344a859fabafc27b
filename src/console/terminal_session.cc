#include "console/terminal_session.h"

#include <functional>
#include <string>

#include "console/line_display.h"
#include "console/terminal_display.h"
#include "platform/console.h"
#include "platform/console_keyboard.h"
#include "platform/standard_streams.h"

namespace zota {

namespace {

// Shows the screen before every wait for a key, so the operator never waits on a stale screen,
// whether or not the caller flushed. Pauses wait only when the session waits.
class SessionKeyboard : public Keyboard {
 public:
  SessionKeyboard(std::unique_ptr<Keyboard> keyboard, bool waits, std::function<void()> show)
      : keyboard_(std::move(keyboard)), waits_(waits), show_(std::move(show)) {}
  std::optional<char> ReadKey() override {
    show_();
    std::optional<char> key = keyboard_->ReadKey();
    NoteRowPartlyOut(false);
    return key;
  }
  void Pause(int seconds) override {
    if (!waits_) return;
    show_();
    keyboard_->Pause(seconds);
    NoteRowPartlyOut(false);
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
    WriteStandardError(pending_);
    pending_.clear();
  }

 private:
  std::string pending_;
};

class ConsoleSession : public TerminalSession, public InterruptNotice {
 public:
  // `small_width`: the width of a stdout terminal too small for the screen, which gets plain
  // lines broken to that width; 0 otherwise.
  ConsoleSession(bool output_is_terminal, bool input_is_terminal, int small_width);
  ~ConsoleSession() override;

  ScreenDisplay& display() override;
  Keyboard& keyboard() override { return *keyboard_; }
  ErrorStream* error_stream() override { return error_stream_.get(); }
  InterruptNotice& interrupt_notice() override { return *this; }
  void Arm(std::string_view line) override;
  void Close(const Screen& screen) override;

 private:
  // Puts the terminal back as it was; safe to call again.
  void Restore();

  std::unique_ptr<TerminalDisplay> terminal_display_;
  std::unique_ptr<LineDisplay> line_display_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<DeferredErrorStream> error_stream_;
  bool colours_sent_ = false;
  bool closed_ = false;
  bool restored_ = false;
};

ConsoleSession::~ConsoleSession() {
  // Without Close (an exception out of the run) the colours and cursor still go back.
  if (!closed_ && terminal_display_) {
    OutputSink(StandardStream::kOutput)
        .Write(colours_sent_ ? TerminalDisplay::kRestoreSequence
                             : TerminalDisplay::kShowCursorSequence);
  }
  Restore();
  if (error_stream_) error_stream_->WriteOut();
}

ConsoleSession::ConsoleSession(bool output_is_terminal, bool input_is_terminal, int small_width) {
  if (output_is_terminal && small_width == 0) {
    terminal_display_ = std::make_unique<TerminalDisplay>(
        OutputSink(StandardStream::kOutput), TerminalDisplay::kDefaultInterval, [this] {
          colours_sent_ = true;
          NoteColoursSent();
        });
  } else {
    line_display_ = std::make_unique<LineDisplay>(OutputSink(StandardStream::kOutput), small_width);
  }
  if (!output_is_terminal) error_stream_ = std::make_unique<DeferredErrorStream>();
  std::unique_ptr<Keyboard> keyboard = OpenStandardInputKeyboard(input_is_terminal);
  EnterConsoleModes(terminal_display_ != nullptr, input_is_terminal);
  // A wait is for someone who sees the screen and can press a key; a batch step run from a
  // node's terminal with its output in a log must never stop on one.
  const bool waits = output_is_terminal && input_is_terminal;
  keyboard_ = std::make_unique<SessionKeyboard>(std::move(keyboard), waits, [this] {
    if (terminal_display_) terminal_display_->ShowNow();
    if (line_display_) {
      line_display_->ShowNow();
      NoteRowPartlyOut(line_display_->RowPartlyOut());
    }
  });
  // A fresh line below the cursor, so the shell's prompt does not land inside the screen.
  InstallInterruptHandlers(
      TerminalDisplay::kColourReset,
      terminal_display_ ? std::string(TerminalDisplay::kShowCursorSequence) + "\r\n" : "");
}

ScreenDisplay& ConsoleSession::display() {
  if (terminal_display_) return *terminal_display_;
  return *line_display_;
}

void ConsoleSession::Arm(std::string_view line) {
  // On the terminal's screen the notice goes on a fresh row below the cursor, cleared first.
  const std::string notice =
      terminal_display_ ? "\x1b[K" + std::string(line) + "\r\n" : std::string(line) + "\n";
  ArmInterruptNotice(notice, error_stream_ ? std::string(line) + "\n" : std::string());
}

void ConsoleSession::Close(const Screen& screen) {
  if (closed_) return;
  closed_ = true;
  if (terminal_display_) terminal_display_->Close(screen);
  if (line_display_) line_display_->Close(screen);
  Restore();
  if (error_stream_) error_stream_->WriteOut();
}

void ConsoleSession::Restore() {
  if (restored_) return;
  restored_ = true;
  RemoveInterruptHandlers();
  RestoreConsoleModes();
}

// True when stdout is a console whose size is known and too small for the 80x25 screen.
bool IsSmallConsole(std::optional<ConsoleSize> size) {
  return size && (size->columns < TerminalSession::kMinimumColumns ||
                  size->rows < TerminalSession::kMinimumRows);
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open() {
  const bool output_is_terminal = IsConsole(StandardStream::kOutput);
  const std::optional<ConsoleSize> size =
      output_is_terminal ? ConsoleWindowSize() : std::optional<ConsoleSize>();
  const bool small = IsSmallConsole(size);
  if (small) {
    // Rows cut or shifted would show wrong figures: the text comes as lines, broken at blanks
    // to the terminal's width.
    WriteStandardOutput("The terminal is " + std::to_string(size->columns) + "x" +
                        std::to_string(size->rows) + ", less than " +
                        std::to_string(kMinimumColumns) + "x" + std::to_string(kMinimumRows) +
                        ": plain lines follow.\n");
  }
  return std::make_unique<ConsoleSession>(output_is_terminal, IsConsole(StandardStream::kInput),
                                          small ? size->columns : 0);
}

}  // namespace zota
