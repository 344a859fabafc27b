#include "stats/collection.h"

#include <string>
#include <string_view>

#include "platform/failure.h"
#include "stats/tally_totals.h"
#include "store/tally_file_name.h"
#include "store/tally_line.h"
#include "store/tally_walk.h"

namespace zota {

namespace {

// One spinner state: three characters, the cursor put back so the next state overwrites them.
void ShowSpinner(Screen& screen, std::string_view state) { screen.PrintInPlace(state); }

void CollectFile(Screen& screen, std::string_view content, ConferenceTables& tables) {
  LineScanner lines(content);
  std::string_view line;
  while (lines.Next(line)) {
    // The ":" and the ";" are both found by one split; the states still turn in their order.
    ShowSpinner(screen, "[\\]");
    TallyLineParts parts = SplitTallyLine(line);
    ShowSpinner(screen, "[|]");
    ShowSpinner(screen, "[-]");
    if (std::optional<TallyReading> reading = ReadTallyLine(parts))
      AddTallyReading(*reading, tables);
    ShowSpinner(screen, "[/]");
  }
}

}  // namespace

void CollectTallies(RunContext& context, ConferenceTables& tables) {
  Screen& screen = context.screen;
  // A walk that rewrites every tally leaves them under ZOTA*.TMP while it runs: what is left of
  // one that was stopped holds some users before it and some after.
  const bool unfinished_walk =
      !context.files.ListMatches(context.caller_directory, kTemporaryPattern).empty();
  if (unfinished_walk) {
    screen.Print(kUnfinishedWalkNotice);
    screen.NewLine();
    context.TellStandardError(kUnfinishedWalkNotice);
  }
  screen.Print("Working...");
  for (const std::string& name : ListTallyFiles(context)) {
    std::optional<std::string> content = ReadListedTally(context, name);
    if (!content) continue;
    try {
      CollectFile(screen, *content, tables);
    } catch (const Failure& failure) {
      throw TallyFailure(context, name, failure);
    }
  }
  screen.Print("  Please Stand-by.");
  screen.NewLine();
  if (unfinished_walk) RestoreTemporaryNames(context);
}

void AddTallyReading(const TallyReading& reading, ConferenceTables& tables) {
  int c = reading.conference;
  if (c < 0 || c >= static_cast<int>(tables.ConfMsgRead.size())) {
    throw Failure(kSubscriptOutOfRange);
  }
  // Single precision on purpose: the tables are what the reports print.
  tables.ConfMsgRead[c] += static_cast<float>(reading.messages_read);
  if (reading.messages_read > 0) tables.ConfUsers[c] += 1.0f;
}

}  // namespace zota
