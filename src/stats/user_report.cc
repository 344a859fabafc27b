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

// Leaves the cursor at column 26 of the last user row, so that the next row's tab ends the line
// and lands on the empty line; the prompt is wiped for the row after it.
void PauseForEnter(Screen& screen, Keyboard& keyboard) {
  screen.NewLine();
  AskQuestion(screen, keyboard, "Press Enter to Continue.", QuestionMark::kWithout,
              ItemKind::kText);
  screen.Locate(screen.row() - 1, screen.column());
  screen.Print(std::string(kPromptWipe, ' '));
  screen.Locate(screen.row() - 2, screen.column());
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
  ForEachUserTotal(context, user_directory, [&](std::string_view user_name, std::int32_t total) {
    if (total <= 0) return;
    rows += 1;
    PrintUserRow(printer, user_name, total);
    if (rows >= kRowsBeforePause) {
      PauseForEnter(screen, context.keyboard);
      rows = 1;
    }
  });
  screen.NewLine();
  PrintStatement(printer, {TabTo{35}, "-= END =-"});
  WaitForKey(screen, context.keyboard);
  screen.SetColor(kConsoleText, kBlack);
}

}  // namespace zota
