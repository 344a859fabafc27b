/*
 * Builds the text report in memory and appends it to the report file in one write. The lines are
 * gathered in printed order: title, period, conference rows, user rows, end mark and the title
 * again. The conference tables arrive ready made and serve both lists.
 */
#include "stats/text_report.h"

#include "console/screen_printer.h"
#include "console/title_line.h"
#include "stats/report_lines.h"
#include "stats/user_totals.h"
#include "textio/text_writer.h"

namespace zota {

namespace {

void WriteEmptyLine(TextWriter& report) { PrintStatement(report, {}); }

void WriteTitleBlock(TextWriter& report) {
  PrintStatement(report, {Blanks{20}, kTitleLine});
  WriteEmptyLine(report);
}

void WriteReport(RunContext& context, const std::string& conference_directory,
                 const std::string& user_directory, const ConferenceTables& tables,
                 TextWriter& report) {
  WriteTitleBlock(report);
  StatisticsPeriod period = ReadStatisticsPeriod(context);
  PrintPeriod(report, period);
  WriteEmptyLine(report);
  PrintConferenceHeading(report);
  WriteEmptyLine(report);
  WriteEmptyLine(report);
  ForEachListedConference(context, conference_directory, tables,
                          [&](int conference, std::string_view name) {
                            PrintConferenceRow(report, conference, name, tables);
                          });
  WriteEmptyLine(report);
  PrintUserHeading(report);
  WriteEmptyLine(report);
  WriteEmptyLine(report);
  // Given the tables, the walk takes its totals from the file sums if they hold any, and reads the
  // tally files only if not.
  ForEachUserTotal(
      context, user_directory,
      [&](std::string_view user_name, std::int32_t total) {
        // A total can fall below 0, as a line counts current minus start: start 10 and current 4
        // give -6.
        if (total > 0) PrintUserRow(report, user_name, total);
      },
      &tables);
  WriteEmptyLine(report);
  PrintStatement(report, {TabTo{35}, "-= END =-"});
  WriteEmptyLine(report);
  // The title closes the report too, and its empty line parts it from the next report appended.
  WriteTitleBlock(report);
}

}  // namespace

void WriteTextReport(RunContext& context, const std::string& conference_directory,
                     const std::string& user_directory, const std::string& report_file,
                     const ConferenceTables& tables) {
  ScreenPrinter screen(context.screen);
  PrintStatement(screen, {"Preparing report...Please stand-by."});
  // Made whole first and appended in one durable write: a run that fails on the way, or whose
  // write fails, leaves the report file as it was, and a power cut costs at most this report.
  TextWriter report;
  WriteReport(context, conference_directory, user_directory, tables, report);
  context.files.AppendWhole(report_file, report.text(), Links::kFollow);
  PrintStatement(screen, {"DONE!"});
}

}  // namespace zota
