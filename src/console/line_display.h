// The screen as plain lines, for a stdout that is no terminal (logs, pipes): the text of each
// row the program printed on, in order, with no escape sequence.
#ifndef ZOTA_CONSOLE_LINE_DISPLAY_H_
#define ZOTA_CONSOLE_LINE_DISPLAY_H_

#include <string>

#include "console/output_sink.h"
#include "console/screen.h"

namespace zota {

// A row goes out when the cursor leaves it, so a row overwritten in place (a spinner) shows
// only its final text. Flush writes the open row so far (a prompt before a key wait) and the
// rest follows when the row is left.
class LineDisplay : public ScreenDisplay {
 public:
  explicit LineDisplay(OutputSink out) : out_(out) {}

  void Changed(const Screen&) override {}
  void Printed(const Screen& screen, int row) override {
    screen_ = &screen;
    open_row_ = row;
  }
  void LeavingRow(const Screen& screen, int row) override;
  void Beep() override {}
  void Flush(const Screen& screen) override;
  // Writes the open row so far, as Flush on the screen it last heard of: before the keyboard
  // waits.
  void ShowNow() {
    if (screen_ != nullptr) Flush(*screen_);
  }
  // Writes what is left and ends a row left open at the end of the run.
  void Close(const Screen& screen);
  // True when part of a row has gone out without its line end (a prompt before a wait).
  bool RowPartlyOut() const { return !written_.empty(); }

 private:
  void Write(std::string_view text);

  OutputSink out_;
  const Screen* screen_ = nullptr;
  int open_row_ = 0;     // the row printed on and not yet ended in the output; 0 for none
  std::string written_;  // what of the open row has gone out already
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_LINE_DISPLAY_H_
