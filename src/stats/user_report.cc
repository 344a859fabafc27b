/*
 * Draws the user report by passing each total from ForEachUserTotal to a row printer and a pager.
 * The heading is placed before the window is narrowed to the report rows, so paging leaves it
 * standing.
 */
#include "stats/user_report.h"

#include "console/colors.h"
#include "console/keyboard_question.h"
#include "console/screen_printer.h"
#include "stats/report_lines.h"
#include "stats/report_pager.h"
#include "stats/user_totals.h"

namespace zota {

void ShowUserReport(RunContext& context, const std::string& user_directory) {
  Screen& screen = context.screen;
  ScreenPrinter printer(screen);
  screen.ClearWindow();
  screen.ResetWindow();
  screen.Locate(3, 1);
  screen.SetColor(kHeadingText, kBlack);
  PrintUserHeading(printer);
  // Continues the open heading line in the heading's colour, up to column 79, without ending it.
  PrintStatement(printer, {TabTo{80}}, LineEnd::kJoined);
  screen.SetWindow(kFirstReportRow, kLastReportRow);
  screen.SetColor(kOrdinaryText, kBlack);

  ReportPager pager(screen, context.keyboard, AfterPause::kPromptWiped);
  bool on_empty_line = false;  // after a pause: the END goes on the pause's empty line
  ForEachUserTotal(context, user_directory, [&](std::string_view user_name, std::int32_t total) {
    // Returning here keeps unlisted users out of the pager's row count too.
    if (total <= 0) return;
    PrintUserRow(printer, user_name, total);
    on_empty_line = pager.RowListed();
  });
  if (!on_empty_line) screen.NewLine();
  PrintStatement(printer, {TabTo{35}, "-= END =-"});
  WaitForKey(screen, context.keyboard);
  screen.SetColor(kConsoleText, kBlack);
}

}  // namespace zota
