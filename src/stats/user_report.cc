#include "stats/user_report.h"

#include "console/colors.h"
#include "console/keyboard_question.h"
#include "console/screen_printer.h"
#include "stats/report_lines.h"
#include "stats/user_totals.h"

namespace zota {

namespace {

constexpr int kFirstReportRow = 4;
constexpr int kLastReportRow = 21;
constexpr float kRowsBeforePause = 14;
constexpr int kPromptWipe = 25;

// Leaves the cursor at column 1 of the empty line under the last user row, where the next row
// (or "-= END =-") goes; the prompt is wiped for the row after it. The cursor never goes back
// to a row already shown, so a transcript of plain lines lists each row once. Without waits the
// rows follow each other unpaged: false.
bool PauseForEnter(Screen& screen, Keyboard& keyboard) {
  if (!keyboard.Waits()) return false;
  screen.NewLine();
  AskQuestion(screen, keyboard, "Press Enter to Continue.", QuestionMark::kWithout,
              ItemKind::kText);
  screen.Locate(screen.row() - 1, 1);
  screen.Print(std::string(kPromptWipe, ' '));
  screen.Locate(screen.row() - 1, 1);
  return true;
}

}  // namespace

void ShowUserReport(RunContext& context, const std::string& user_directory) {
  Screen& screen = context.screen;
  ScreenPrinter printer(screen);
  screen.ClearWindow();
  screen.ResetWindow();
  screen.Locate(3, 1);
  screen.SetColor(kHeadingText, kBlack);
  PrintUserHeading(printer);
  PrintStatement(printer, {TabTo{80}}, LineEnd::kJoined);
  screen.SetWindow(kFirstReportRow, kLastReportRow);
  screen.SetColor(kOrdinaryText, kBlack);

  float rows = 0;
  bool on_empty_line = false;  // after a pause: the END goes on the pause's empty line
  ForEachUserTotal(context, user_directory, [&](std::string_view user_name, std::int32_t total) {
    if (total <= 0) return;
    rows += 1;
    PrintUserRow(printer, user_name, total);
    on_empty_line = false;
    if (rows >= kRowsBeforePause) {
      on_empty_line = PauseForEnter(screen, context.keyboard);
      rows = 1;
    }
  });
  if (!on_empty_line) screen.NewLine();
  PrintStatement(printer, {TabTo{35}, "-= END =-"});
  WaitForKey(screen, context.keyboard);
  screen.SetColor(kConsoleText, kBlack);
}

}  // namespace zota
