/*
 * Turns one command line into one operation and its exit code. RunProgram reduces the tail to a
 * switch with MakeSwitch, clears the screen, settles the caller directory, reads the configuration
 * and passes the result to RunSwitch, which picks the operation. The steps share the RunContext,
 * whose caller directory is filled in before the configuration is read. A Failure raised on the
 * way ends up back in RunProgram, which shows the report, with a hint on the setting behind it
 * where one is found.
 */
#include "driver/program.h"

#include <new>
#include <optional>

#include "calls/all_callers_tally.h"
#include "calls/log_off_tally.h"
#include "calls/log_on_snapshot.h"
#include "console/colors.h"
#include "console/keyboard_question.h"
#include "driver/setting_hint.h"
#include "driver/title.h"
#include "maint/reset.h"
#include "maint/setup.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "stats/conference_tables.h"
#include "stats/statistics.h"

namespace zota {

namespace {

// The window is reset before the last clearing, so that the clearing takes in the title bar above
// the window too. The flush comes before the pause so that the help is out while the run waits. An
// unknown switch still ends with exit code 0.
int NothingToDo(RunContext& context) {
  Screen& screen = context.screen;
  screen.Beep();
  screen.Beep();
  screen.Print("Nothing to do!");
  screen.NewLine();
  ShowHelp(screen);
  screen.Flush();
  context.keyboard.Pause(4);
  screen.SetColor(kConsoleText, kBlack);
  screen.ResetWindow();
  screen.ClearWindow();
  return 0;
}

// The cause goes on the setting's row when it fits there whole, else on the next row.
void PrintSettingHint(Screen& screen, const SettingHint& hint) {
  screen.Print(hint.setting);
  if (!hint.cause.empty()) {
    // The columns left on the row, the cursor's own included.
    const int room = Screen::kColumns - screen.column() + 1;
    // The added 1 is the blank between the two texts. On an 80-column row a setting of 32
    // characters leaves the cursor at 33 and room for 48: a cause of 39 stays, one of 60 moves
    // down. At column 1 the cursor already stands on a fresh row, so neither step is needed.
    if (screen.column() != 1 && hint.cause.size() + 1 > static_cast<std::size_t>(room)) {
      screen.NewLine();
    }
    if (screen.column() != 1) screen.Print(" ");
    screen.Print(hint.cause);
  }
  screen.NewLine();
}

int ShowFailureReport(RunContext& context, const Failure& failure,
                      const ConfigurationFile& config_file) {
  Screen& screen = context.screen;
  const std::optional<SettingHint> hint =
      FindSettingHint(failure, config_file, context.caller_directory);
  if (screen.column() != 1) screen.NewLine();
  screen.Print(failure.ReportLine());
  screen.NewLine();
  if (hint) PrintSettingHint(screen, *hint);
  screen.Print("Press any key to return to system");
  screen.NewLine();
  WaitForKey(screen, context.keyboard);
  // Standard error gets the same lines as the screen, but only after the key.
  context.TellStandardError(failure.ReportLine());
  if (hint) context.TellStandardError(hint->Line());
  return kExitFailed;
}

// From here a signal leaves work half done that the same switch, run again, finishes.
void ArmInterruptNotice(RunContext& context, std::string_view zota_switch) {
  std::string line = "Interrupted before " + std::string(zota_switch) + " finished: run zota " +
                     std::string(zota_switch) + " again.";
  context.ArmInterruptNotice(line);
}

}  // namespace

std::string CommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  return tail;
}

std::string MakeSwitch(std::string_view command_tail) {
  // The length 2 is given because a plain literal would end at its NUL and search for the CR
  // alone. Without a match `end` is npos and the whole tail is kept.
  std::size_t end = command_tail.find_first_of(std::string_view("\r\0", 2));
  std::string_view tail = command_tail.substr(0, end);
  std::size_t start = tail.find_first_not_of(' ');
  std::string result(start == std::string_view::npos ? "" : tail.substr(start));
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

int RunSwitch(RunContext& context, const Configuration& config, const std::string& zota_switch) {
  Screen& screen = context.screen;
  if (zota_switch == "/?" || zota_switch == "HELP") {
    ShowHelp(screen);
    // Help and /I return before the operation screen is set up, so neither gets the title bar.
    screen.SetColor(kConsoleText, kBlack);
    return 0;
  }
  if (zota_switch == "/I") return TakeLogOnSnapshot(context, config.user_directory);

  SetUpOperationScreen(screen);
  // substr throws when its start lies past the end, so a switch of 0 or 1 characters gets an empty
  // rest. "/O 12" gives " 12", blank included.
  std::string_view rest =
      std::string_view(zota_switch).substr(std::min<std::size_t>(2, zota_switch.size()));
  if (zota_switch.starts_with("/O")) {
    return RunLogOffTally(context, rest, config.conference_directory, config.last_read_directory);
  }
  if (zota_switch == "/ALL") {
    ArmInterruptNotice(context, zota_switch);
    return RunAllCallersTally(context, config.conference_directory, config.last_read_directory);
  }
  if (zota_switch == "/S") {
    ArmInterruptNotice(context, zota_switch);
    return SetupTallyFiles(context, config.conference_directory, config.last_read_directory);
  }
  if (zota_switch == "/R") {
    ArmInterruptNotice(context, zota_switch);
    return ResetTallyFiles(context);
  }
  if (zota_switch.starts_with("/C")) {
    ConferenceTables tables;
    return CollectStatistics(context, rest, config.conference_directory, config.user_directory,
                             config.report_file, tables);
  }
  return NothingToDo(context);
}

int RunProgram(RunContext& context, std::string_view command_tail) {
  return RunProgram(context, command_tail, [&context] { return context.caller_directory; });
}

int RunProgram(RunContext& context, std::string_view command_tail,
               const std::function<std::string()>& find_caller_directory) {
  int exit_code = 0;
  // Declared outside the try blocks so that the items read before a failure are still there for
  // the hint.
  ConfigurationFile config_file;
  const std::string zota_switch = MakeSwitch(command_tail);
  // The log-on snapshot shows its lines in the colours the terminal had, as the driver sets
  // none before it: from the clearing of the screen on, which is part of its screen.
  if (zota_switch == "/I") context.screen.SetStartColours();
  try {
    // The inner try turns a lack of memory into a Failure. A handler's own throw is not caught by
    // its sibling handlers, so the outer try is what brings both kinds to the one report.
    try {
      context.screen.ClearWindow();
      context.caller_directory = find_caller_directory();
      Configuration config = ReadConfiguration(context, config_file);
      exit_code = RunSwitch(context, config, zota_switch);
    } catch (const std::bad_alloc&) {
      throw Failure(kOutOfMemory);
    }
  } catch (const Failure& failure) {
    exit_code = ShowFailureReport(context, failure, config_file);
  }
  context.screen.Flush();
  return exit_code;
}

}  // namespace zota
