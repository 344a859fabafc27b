#include "maint/setup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/keyboard_question.h"
#include "host/host_file.h"
#include "maint/new_tally_lines.h"
#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/ordered_pipeline.h"
#include "store/own_files.h"
#include "store/run_lock.h"
#include "store/tally_file_name.h"
#include "store/tally_line.h"
#include "store/tally_listing.h"
#include "store/tally_walk.h"
#include "store/working_batch.h"

namespace zota {

namespace {

constexpr std::string_view kDeleteQuestion =
    "Do you wish to delete the old ZOTA[x].DAT files [y/N]";

// Conferences whose last-read files are open at once. A block's lines are written user by user
// with one write per user; a board with more conferences than this appends a block at a time.
constexpr int kConferencesPerBlock = 1024;

// True when the operator wants the old tally files deleted: Y or y, blanks around it allowed.
// Anything else keeps them, an empty answer (taken as N) included.
bool AnswerIsYes(const std::string& answer) {
  std::size_t first = answer.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  std::size_t last = answer.find_last_not_of(' ');
  std::string_view trimmed = std::string_view(answer).substr(first, last - first + 1);
  return trimmed == "Y" || trimmed == "y";
}

struct OpenConference {
  std::int32_t number;
  HostFile file;
  std::int64_t users;  // whole records up to kHighestTallyUser; a partial record is no user
};

// Opens the last-read files of conferences first..last, with their screen lines.
std::vector<OpenConference> OpenBlock(RunContext& context, const std::string& last_read_directory,
                                      std::int32_t first, std::int32_t last) {
  std::vector<OpenConference> block;
  block.reserve(last - first + 1);
  for (std::int32_t c = first; c <= last; ++c) {
    std::string name = LastReadFileName(last_read_directory, c);
    context.screen.Print("Opening ");
    context.screen.Print(name);
    // Records past the last user that can have a tally are not read, so that a huge or damaged
    // last-read file costs no more time or memory than a full one.
    HostFile file = OpenLastReadFile(context.files, name);
    std::int64_t users = file.RecordCount();
    block.push_back(OpenConference{c, std::move(file), users});
    context.screen.Print(" Creating ZOTA data files.");
    context.screen.NewLine();
  }
  return block;
}

// The old tallies spelled otherwise than ZOTA spells them: a new tally replaces such a one under
// its spelling.
OtherSpellings OtherSpellingsOf(const std::vector<std::string>& old_tallies) {
  OtherSpellings spellings;
  for (const std::string& name : old_tallies) {
    std::string upper = ToUpperAscii(name);
    if (upper != name) spellings.emplace(std::move(upper), name);
  }
  return spellings;
}

// Users whose lines one worker forms: up to 16, fewer where the block has many conferences,
// so that what the runs under way hold stays about the same, small, however large the board;
// the pointers of eight runs' users are read from each last-read file in one step.
constexpr std::int64_t kMostUsersPerRun = 16;
constexpr std::int64_t kPointersPerRun = 4096;
constexpr std::int64_t kRunsPerRead = 8;

// Writes every user's lines for the block's conferences, in conference order, with one open
// and one write per user that has a positive pointer among them, under the working names. With
// one block, each file is whole once written and a full batch is put in place at once; with
// more, the files are whole only after the last block, and the caller puts them in place. The
// lines of a run of users are formed on the run's workers.
void WriteBlock(RunContext& context, std::vector<OpenConference>& block, bool only_block,
                WorkingBatch& batch, const OtherSpellings& spellings, std::vector<bool>& started) {
  std::int64_t users = 0;
  std::vector<std::int32_t> numbers;
  numbers.reserve(block.size());
  for (const OpenConference& conference : block) {
    users = std::max(users, conference.users);
    numbers.push_back(conference.number);
  }
  const std::int64_t users_per_run = std::clamp<std::int64_t>(
      kPointersPerRun / static_cast<std::int64_t>(block.size()), 1, kMostUsersPerRun);
  std::int64_t next_user = 1;
  std::shared_ptr<PointerRead> read;
  std::int64_t read_first = 0;  // the user read first
  PipelineSteps<UserRun> steps;
  steps.fill = [&](UserRun& run) {
    if (next_user > users) return false;
    if (read == nullptr || next_user >= read_first + read->users) {
      read = std::make_shared<PointerRead>();
      read_first = next_user;
      read->users = std::min(users_per_run * kRunsPerRead, users - next_user + 1);
      read->values.resize(block.size() * static_cast<std::size_t>(read->users));
      std::int32_t* values = read->values.data();
      for (OpenConference& conference : block) {
        conference.file.ReadInt32s(next_user, read->users, conference.users, values);
        values += read->users;
      }
    }
    run.first_user = next_user;
    run.offset = next_user - read_first;
    run.users = std::min(users_per_run, read_first + read->users - next_user);
    run.read = read;
    next_user += run.users;
    return true;
  };
  steps.work = [&numbers](UserRun& run) {
    FormNewTallyLines(numbers, run);
    run.read.reset();  // a read goes once no run needs it
  };
  steps.finish = [&](UserRun& run) {
    for (std::int64_t u = 0; u < run.users; ++u) {
      std::string_view lines = run.LinesOf(u);
      if (lines.empty()) continue;
      const std::int64_t user = run.first_user + u;
      std::string name = TallyFileName(static_cast<std::int32_t>(user));
      auto index = static_cast<std::size_t>(user);
      if (index >= started.size()) started.resize(index + 1, false);
      if (started[index]) {
        batch.Append(name, lines);
      } else {
        batch.Write(name, lines);
        started[index] = true;
      }
      if (only_block && batch.Full()) batch.PutInPlaceOfTallies(spellings);
    }
  };
  RunInOrder(context.threads, context.threads.workers(), steps);
}

// Old tallies of users the board gives no tally now, and stray names (ZOTA.DAT).
void DeleteTalliesNotMade(RunContext& context, const std::vector<std::string>& old_tallies,
                          const std::vector<bool>& made) {
  for (const std::string& name : old_tallies) {
    // Only a name as setup forms it, in any spelling (not ZOTA07.DAT, nor ZOTA.DAT), can have
    // been replaced.
    double number = UserNumberOfTallyFile(name);
    bool replaced = number >= 1 && number < static_cast<double>(made.size()) &&
                    made[static_cast<std::size_t>(number)] &&
                    ToUpperAscii(name) == TallyFileName(static_cast<std::int32_t>(number));
    if (!replaced) context.files.Delete(context.OwnFile(name));
  }
}

}  // namespace

int SetupTallyFiles(RunContext& context, const std::string& conference_directory,
                    const std::string& last_read_directory) {
  Screen& screen = context.screen;
  // A tally that a killed walk left set aside is an old tally too: kept, it would
  // later come back over the new one. Both are listed before anything changes, so that a link
  // named like either ends the run here.
  const TallyListing asked_about = ListTallyStore(context);
  const bool old_files = !asked_about.tallies.empty() || !asked_about.set_aside.empty();
  if (old_files) {
    Item answer = AskQuestion(screen, context.keyboard, kDeleteQuestion, QuestionMark::kWith,
                              ItemKind::kText);
    if (!AnswerIsYes(answer.text)) return 0;
    // The old tallies go only when the new ones can be made: a mistyped directory must not
    // cost the board its counts.
    std::int64_t conferences = ConferenceCount(context.files, conference_directory);
    RequireLastReadFiles(context.files, last_read_directory, conferences);
  }
  // Taken after the question, so that log-offs on other nodes are not kept waiting while the
  // operator thinks.
  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kExclusive);
  // Listed under the lock: a log-off may have made a tally file during the question. A tally
  // under two spellings stops setup before it changes anything.
  TallyListing listing;
  if (old_files) {
    listing = ListTallyStore(context);
    RefuseCaseTwins(context, listing.tallies);
    RefuseCaseTwins(context, listing.set_aside);
  }
  const bool date_exists = ResetDateExists(context);
  RemoveStaleWorkingFiles(context);
  // ZOTADATE goes first and comes back last, once every new tally is durable: a store without
  // it is a setup not finished (the reports refuse it), one with it is whole. A missing one is
  // no reason to stop.
  if (date_exists) context.files.Delete(context.OwnFile(kResetDateFile));
  // A set-aside tally is taken back first, so that every user's old
  // tally is under its .DAT name, where the new one replaces it in one step.
  PutSetAsideTalliesBack(context, listing);
  const std::vector<std::string>& old_tallies = listing.tallies;
  const OtherSpellings spellings = OtherSpellingsOf(old_tallies);

  const std::int64_t count = ConferenceCount(context.files, conference_directory);
  WorkingBatch batch(context);
  // By user number: a working file written, and so, once every batch is in place, a new tally.
  std::vector<bool> made;
  try {
    for (std::int64_t first = 1; first <= count; first += kConferencesPerBlock) {
      std::int64_t last = std::min(count, first + kConferencesPerBlock - 1);
      std::vector<OpenConference> block =
          OpenBlock(context, last_read_directory, static_cast<std::int32_t>(first),
                    static_cast<std::int32_t>(last));
      WriteBlock(context, block, count <= kConferencesPerBlock, batch, spellings, made);
    }
    batch.PutInPlaceOfTallies(spellings);
  } catch (const Failure&) {
    batch.Abandon();
    throw;
  }
  DeleteTalliesNotMade(context, old_tallies, made);
  context.files.SyncDirectory(context.caller_directory);
  WriteResetDate(context);
  screen.Print("DONE!");
  screen.NewLine();
  screen.ResetWindow();
  screen.ClearWindow();
  return 0;
}

}  // namespace zota
