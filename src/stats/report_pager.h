// The paging of the two screen reports: their rows go to the text window of rows 4 to 21, and
// a pause comes after the 14th listed row and after every 13 further ones.
#ifndef ZOTA_STATS_REPORT_PAGER_H_
#define ZOTA_STATS_REPORT_PAGER_H_

#include "console/screen.h"
#include "platform/keyboard.h"

namespace zota {

// The text window the reports list their rows in.
constexpr int kFirstReportRow = 4;
constexpr int kLastReportRow = 21;

// Where the cursor goes after a pause, which is all the two reports differ in.
enum class AfterPause {
  // Back onto the pause's empty line, column unchanged: the next row goes over the empty
  // line, the one after it over the prompt (the conference report).
  kOverThePrompt,
  // The prompt wiped, to column 1 of the empty line under the last row: the cursor never goes
  // back to a row already shown, so a transcript of plain lines lists each row once (the user
  // report).
  kPromptWiped,
};

class ReportPager {
 public:
  ReportPager(Screen& screen, Keyboard& keyboard, AfterPause after_pause)
      : screen_(screen), keyboard_(keyboard), after_pause_(after_pause) {}

  // Counts a row just listed and pauses after it when it is the one. True when it paused: the
  // cursor then stands on the pause's empty line. Without waits the rows follow each other
  // unpaged.
  bool RowListed();

 private:
  // The counter restarts at 1 after a pause, so the first pause comes after 14 rows and every
  // later one after 13. It counts up to 14 at most, so an int holds it as exactly as any type.
  static constexpr int kRowsBeforePause = 14;
  static constexpr int kPromptWipe = 25;

  Screen& screen_;
  Keyboard& keyboard_;
  AfterPause after_pause_;
  int rows_ = 0;
};

}  // namespace zota

#endif  // ZOTA_STATS_REPORT_PAGER_H_
