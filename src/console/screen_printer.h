// Print statements onto the screen: the screen as a print target, with its 80-column line rules.
#ifndef ZOTA_CONSOLE_SCREEN_PRINTER_H_
#define ZOTA_CONSOLE_SCREEN_PRINTER_H_

#include "console/screen.h"
#include "textio/print_statement.h"

namespace zota {

class ScreenPrinter : public PrintTarget {
 public:
  explicit ScreenPrinter(Screen& screen) : screen_(screen) {}
  int Column() const override { return screen_.column(); }
  int Width() const override { return Screen::kColumns; }
  void Write(std::string_view text) override { screen_.Print(text); }
  void EndLine() override { screen_.NewLine(); }

 private:
  Screen& screen_;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_SCREEN_PRINTER_H_
