/*
 * Fills the tables from the tally files, settles the display level from the switch or the
 * operator's answer, and runs the reports for that level. The collection has to come first,
 * because the reports print from the tables.
 */
#include "stats/statistics.h"

#include "console/keyboard_question.h"
#include "stats/collection.h"
#include "stats/conference_report.h"
#include "stats/text_report.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

// The level the operator types when the switch names none (0 when it does).
int AskDisplayLevel(RunContext& context, double switch_level) {
  // Without a number, or with 0, the switch leaves the choice to the operator; /C4 asks nothing
  // and shows nothing.
  if (switch_level != 0) return 0;
  Item answer = AskQuestion(context.screen, context.keyboard,
                            "What display level would you like? (1, 2, or 3)", QuestionMark::kWith,
                            ItemKind::kInteger16);
  return static_cast<int>(answer.number);
}

}  // namespace

int CollectStatistics(RunContext& context, std::string_view switch_rest,
                      const std::string& conference_directory, const std::string& user_directory,
                      const std::string& report_file, ConferenceTables& tables) {
  CollectTallies(context, tables);

  // The switch level is compared as a number: /C2.5 asks nothing and matches no level.
  double switch_level = TextToNumber(switch_rest);
  int asked_level = AskDisplayLevel(context, switch_level);
  // One of the two levels is 0 here, so no more than one of the three branches runs.
  if (switch_level == 1 || asked_level == 1) {
    ShowConferenceReport(context, conference_directory, user_directory, tables);
  }
  if (switch_level == 2 || asked_level == 2) {
    ShowConferenceReport(context, conference_directory, user_directory, tables);
    WriteTextReport(context, conference_directory, user_directory, report_file, tables);
  }
  if (switch_level == 3 || asked_level == 3) {
    WriteTextReport(context, conference_directory, user_directory, report_file, tables);
  }

  // The reports list their rows in a window of rows 4 to 21; resetting it first lets the clear
  // reach the headings too.
  context.screen.ResetWindow();
  context.screen.ClearWindow();
  return 0;
}

}  // namespace zota
