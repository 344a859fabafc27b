// A display for tests that keeps the last screen that showed anything: what an operation had
// printed before it cleared the screen at its end.
#ifndef ZOTA_TESTING_SCREEN_RECORDER_H_
#define ZOTA_TESTING_SCREEN_RECORDER_H_

#include <string>

#include "console/screen.h"

namespace zota {

class ScreenRecorder : public ScreenDisplay {
 public:
  void Changed(const Screen& screen) override { Keep(screen); }
  void LeavingRow(const Screen& screen, int) override { Keep(screen); }
  void Beep() override {}
  void Flush(const Screen& screen) override { Keep(screen); }

  // The last screen with a character other than a blank on it.
  const Screen& last() const { return last_; }
  // A row of it with trailing blanks removed.
  std::string Row(int row) const { return last_.TrimmedRow(row); }

 private:
  void Keep(const Screen& screen) {
    for (int row = 1; row <= Screen::kRows; ++row) {
      if (!screen.TrimmedRow(row).empty()) {
        last_ = screen;
        return;
      }
    }
  }

  Screen last_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_SCREEN_RECORDER_H_
