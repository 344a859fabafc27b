#include "stats/conference_report.h"

#include "console/colors.h"
#include "console/keyboard_question.h"
#include "console/screen_printer.h"
#include "stats/report_lines.h"
#include "stats/user_report.h"

namespace zota {

namespace {

constexpr int kFirstReportRow = 4;
constexpr int kLastReportRow = 21;
// The counter restarts at 1 after a pause, so the first pause comes after 14 rows and every
// later one after 13.
constexpr float kRowsBeforePause = 14;

void ShowHeadings(Screen& screen, const StatisticsPeriod& period) {
  ScreenPrinter printer(screen);
  screen.Locate(2, 1);
  screen.SetColor(kPeriodText, kBlack);
  PrintPeriod(printer, period);
  PrintStatement(printer, {TabTo{80}});
  screen.Locate(3, 1);
  screen.SetColor(kHeadingText, kBlack);
  PrintConferenceHeading(printer);
  PrintStatement(printer, {TabTo{80}}, LineEnd::kJoined);
}

// The next row goes over the empty line, the one after it over the prompt. Without waits the
// rows follow each other unpaged.
void PauseForEnter(Screen& screen, Keyboard& keyboard) {
  if (!keyboard.Waits()) return;
  screen.NewLine();
  AskQuestion(screen, keyboard, "Press Enter to Continue.", QuestionMark::kWithout,
              ItemKind::kText);
  screen.Locate(screen.row() - 2, screen.column());
}

}  // namespace

void ShowConferenceReport(RunContext& context, const std::string& conference_directory,
                          const std::string& user_directory, const ConferenceTables& tables) {
  Screen& screen = context.screen;
  StatisticsPeriod period = ReadStatisticsPeriod(context);
  screen.ClearWindow();
  screen.ResetWindow();
  ShowHeadings(screen, period);
  screen.SetWindow(kFirstReportRow, kLastReportRow);
  screen.SetColor(kOrdinaryText, kBlack);
  screen.ClearWindow();

  ScreenPrinter printer(screen);
  float rows = 0;
  ForEachListedConference(context, conference_directory, tables,
                          [&](int conference, std::string_view name) {
                            rows += 1;
                            PrintConferenceRow(printer, conference, name, tables);
                            if (rows == kRowsBeforePause) {
                              rows = 1;
                              PauseForEnter(screen, context.keyboard);
                            }
                          });
  screen.NewLine();
  PrintStatement(printer, {TabTo{15}, "-= Press the Space Bar or any key to Continue =-"});
  WaitForKey(screen, context.keyboard);
  ShowUserReport(context, user_directory);
}

}  // namespace zota
