#include "stats/collection.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "stats/parsed_tally.h"
#include "stats/tally_totals.h"
#include "store/listed_tallies.h"
#include "store/tally_file_name.h"
#include "store/tally_line.h"
#include "store/tally_walk.h"

namespace zota {

namespace {

// The spinner turns once per tally line, four states a line, ending on "[/]". It is put on
// the screen once per file at most, a state further on each time a further 256 lines are
// read, and then in the state it has when the collection ends or fails: the screen ends as
// it would with every state shown, and turning costs next to nothing.
class Spinner {
 public:
  explicit Spinner(Screen& screen) : screen_(screen) {}

  void Read(std::size_t lines) {
    const std::size_t before = lines_ / kLinesPerTurn;
    lines_ += lines;
    if (lines_ / kLinesPerTurn != before) {
      screen_.PrintInPlace(kStates[turns_ % kStates.size()]);
      ++turns_;
    }
  }
  // The state after the last line, if there was one.
  void ShowLastState() {
    if (lines_ > 0) screen_.PrintInPlace(kStates.back());
  }
  // The state in which a line's reading fails.
  void ShowFailedLine() { screen_.PrintInPlace(kStates[2]); }

 private:
  static constexpr std::size_t kLinesPerTurn = 256;
  static constexpr std::array<std::string_view, 4> kStates = {"[\\]", "[|]", "[-]", "[/]"};
  Screen& screen_;
  std::size_t lines_ = 0;
  std::size_t turns_ = 0;
};

}  // namespace

void CollectTallies(RunContext& context, ConferenceTables& tables) {
  Screen& screen = context.screen;
  // A walk that rewrites every tally leaves them under ZOTA*.TMP while it runs: what is left of
  // one that was stopped holds some users before it and some after.
  const bool unfinished_walk =
      !context.files.ListMatches(context.caller_directory, kSetAsidePattern, Links::kFollow)
           .empty();
  if (unfinished_walk) {
    screen.Print(kUnfinishedWalkNotice);
    screen.NewLine();
    context.TellStandardError(kUnfinishedWalkNotice);
  }
  screen.Print("Working...");
  Spinner spinner(screen);
  std::vector<TallyFileSum> sums;
  ListedTallySteps<ParsedTally> steps;
  steps.work = [](ListedTally<ParsedTally>& file) { ParseTally(file.content(), file.result); };
  steps.add = [&](ListedTally<ParsedTally>& file) {
    const ParsedTally& parsed = file.result;
    try {
      for (const TallyReading& reading : parsed.readings) AddTallyReading(reading, tables);
      if (parsed.failure) throw *parsed.failure;
    } catch (const Failure& failure) {
      spinner.ShowFailedLine();
      throw TallyFailure(context, file.name, failure);
    }
    spinner.Read(parsed.lines);
    sums.push_back(TallyFileSum{file.name, parsed.total, parsed.total_overflows});
  };
  // A file that cannot be read ends the collection with the spinner as the files before it
  // left it.
  steps.before_failure = [&](ListedTally<ParsedTally>&) { spinner.ShowLastState(); };
  ForEachListedTally(context, steps);
  spinner.ShowLastState();
  screen.Print("  Please Stand-by.");
  screen.NewLine();
  if (unfinished_walk) {
    RestoreSetAsideTallies(context);
  } else {
    tables.file_sums = std::move(sums);
  }
}

}  // namespace zota
