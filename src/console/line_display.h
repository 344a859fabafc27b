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
//
// With a width (a terminal narrower than the screen), a line longer than it is broken at a
// blank, so that a word or a figure begins on the next line whole rather than cut by the
// terminal; the blanks at a break are dropped, and only a word longer than the width is cut.
class LineDisplay : public ScreenDisplay {
 public:
  explicit LineDisplay(OutputSink out, int width = 0) : out_(out), width_(width) {}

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
  // A row's text, or the rest of it, onto the current output line.
  void Write(std::string_view text);
  void EndLine();
  // The columns left on the output line, with a width.
  std::size_t RoomLeft() const;
  void WriteGlyphs(std::string_view text);
  // Writes what the call so far has gathered in one piece: a row and its line end go out
  // together, and nothing is held past the call.
  void Send();

  OutputSink out_;
  int width_;
  int out_column_ = 1;      // where the next character goes on the output line, with a width
  std::size_t blanks_ = 0;  // blanks not written yet: they go before the next word, if it fits
  const Screen* screen_ = nullptr;
  int open_row_ = 0;     // the row printed on and not yet ended in the output; 0 for none
  std::string written_;  // what of the open row has gone out already
  std::string pending_;  // what the current call has put out, not yet written
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_LINE_DISPLAY_H_
