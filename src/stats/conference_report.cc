/*
 * Draws the conference report in two parts: headings at fixed rows with no text window set, then
 * the list inside a window below them, so that paging leaves the headings standing. The printer
 * and the pager work on the same screen, one writing a row and the other counting it. After a key
 * the user report takes over.
 */
#include "stats/conference_report.h"

#include "console/colors.h"
#include "console/keyboard_question.h"
#include "console/screen_printer.h"
#include "stats/report_lines.h"
#include "stats/report_pager.h"
#include "stats/user_report.h"

namespace zota {

namespace {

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

}  // namespace

void ShowConferenceReport(RunContext& context, const std::string& conference_directory,
                          const std::string& user_directory, const ConferenceTables& tables) {
  Screen& screen = context.screen;
  // Read before anything is cleared: if this throws, the previous screen is still up.
  StatisticsPeriod period = ReadStatisticsPeriod(context);
  screen.ClearWindow();
  // The headings go to rows 2 and 3, outside the list's window, so the old window is lifted first.
  screen.ResetWindow();
  ShowHeadings(screen, period);
  // Set only after the headings are drawn, so the clearing below empties the list rows and spares
  // them.
  screen.SetWindow(kFirstReportRow, kLastReportRow);
  screen.SetColor(kOrdinaryText, kBlack);
  screen.ClearWindow();

  ScreenPrinter printer(screen);
  ReportPager pager(screen, context.keyboard, AfterPause::kOverThePrompt);
  ForEachListedConference(context, conference_directory, tables,
                          [&](int conference, std::string_view name) {
                            PrintConferenceRow(printer, conference, name, tables);
                            // Called after the row is printed, so a pause comes with that row
                            // already on the screen.
                            pager.RowListed();
                          });
  screen.NewLine();
  PrintStatement(printer, {TabTo{15}, "-= Press the Space Bar or any key to Continue =-"});
  WaitForKey(screen, context.keyboard);
  ShowUserReport(context, user_directory);
}

}  // namespace zota
