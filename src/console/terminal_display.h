// The screen mirrored to a terminal with ANSI sequences in rows 1-25, columns 1-80, on the
// terminal's own screen (never the alternate one), so what a run leaves stays visible.
#ifndef ZOTA_CONSOLE_TERMINAL_DISPLAY_H_
#define ZOTA_CONSOLE_TERMINAL_DISPLAY_H_

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "console/colors.h"
#include "console/output_sink.h"
#include "console/screen.h"

namespace zota {

// Sends only the cells that differ from what the terminal shows, and at most once per
// `interval` while the program prints; Flush sends at once.
class TerminalDisplay : public ScreenDisplay {
 public:
  // Puts colours and the cursor back as the terminal had them: kColourReset, then
  // kShowCursorSequence, which alone is what a run that sent no colour needs.
  static constexpr std::string_view kRestoreSequence = "\x1b[0m\x1b[?25h";
  static constexpr std::string_view kColourReset = "\x1b[0m";
  static constexpr std::string_view kShowCursorSequence = "\x1b[?25h";
  static constexpr std::chrono::milliseconds kDefaultInterval{30};

  // `colour_sent` is called once, when the display first sends a colour: from then on the
  // terminal's colours are the display's to put back.
  explicit TerminalDisplay(OutputSink out, std::chrono::milliseconds interval = kDefaultInterval,
                           std::function<void()> colour_sent = {})
      : out_(out), interval_(interval), colour_sent_(std::move(colour_sent)) {}

  void Changed(const Screen& screen) override;
  void LeavingRow(const Screen&, int) override {}
  void Beep() override { out_.Write("\a"); }
  void Flush(const Screen& screen) override { Update(screen); }
  // Sends the screen it last heard of, if any: before the keyboard waits.
  void ShowNow() {
    if (screen_ != nullptr) Update(*screen_);
  }
  // Sends the final screen and restores the terminal's cursor, and its colours when it sent any
  // (a screen printed only in kStartColours leaves the terminal's colours as they were).
  void Close(const Screen& screen);

 private:
  using Clock = std::chrono::steady_clock;
  // The terminal cell state before anything was sent: differs from every cell of the model.
  static constexpr Screen::Cell kUnknownCell = {'\0', 0xFF, 0xFF};

  void Update(const Screen& screen);
  void SendRow(const Screen& screen, int row, std::string& bytes);
  void SendColour(int foreground, int background, std::string& bytes);

  OutputSink out_;
  std::chrono::milliseconds interval_;
  const Screen* screen_ = nullptr;
  std::array<std::array<Screen::Cell, Screen::kColumns>, Screen::kRows> shown_;
  bool shown_filled_ = false;
  int shown_row_ = 0;
  int shown_column_ = 0;
  std::function<void()> colour_sent_;
  // The colours the terminal prints in now: at first those in force when the program started.
  int sent_foreground_ = kStartColours;
  int sent_background_ = kStartColours;
  bool sent_colours_ = false;
  bool pending_ = false;
  unsigned changes_ = 0;
  Clock::time_point last_sent_{};
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_TERMINAL_DISPLAY_H_
