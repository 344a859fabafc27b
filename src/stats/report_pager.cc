/*
 * Counts listed rows and, at a pause, asks for Enter and moves the cursor back up.
 */
#include "stats/report_pager.h"

#include <string>

#include "console/keyboard_question.h"

namespace zota {

bool ReportPager::RowListed() {
  rows_ += 1;
  if (rows_ < kRowsBeforePause) return false;
  rows_ = 1;
  if (!keyboard_.Waits()) return false;
  screen_.NewLine();
  AskQuestion(screen_, keyboard_, "Press Enter to Continue.", QuestionMark::kWithout,
              ItemKind::kText);
  // With rows from 4 on, the first prompt stands on row 19 and Enter leads to 20; both branches
  // return to row 18.
  if (after_pause_ == AfterPause::kOverThePrompt) {
    screen_.Locate(screen_.row() - 2, screen_.column());
  } else {
    screen_.Locate(screen_.row() - 1, 1);
    screen_.Print(std::string(kPromptWipe, ' '));
    screen_.Locate(screen_.row() - 1, 1);
  }
  return true;
}

}  // namespace zota
