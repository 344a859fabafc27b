#include "store/tally_walk.h"

#include <algorithm>
#include <string_view>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "store/own_files.h"
#include "store/run_lock.h"
#include "store/tally_file_name.h"

namespace zota {

std::vector<std::string> ListTallyFiles(RunContext& context) {
  return OneSpellingEach(
      context.files.ListEntries(context.caller_directory, {kTallyPattern}, Links::kRefuse));
}

std::optional<std::size_t> ReadListedTally(RunContext& context, const std::string& name,
                                           std::string& buffer) {
  try {
    return context.files.ReadFileInto(context.OwnFile(name), Links::kRefuse, buffer).size;
  } catch (const Failure& failure) {
    if (failure.code() != kFileNotFound) throw;
    return std::nullopt;
  }
}

Failure TallyFailure(const RunContext& context, const std::string& name, const Failure& failure) {
  if (!failure.file().empty()) return failure;
  return Failure(failure.code(), context.OwnFile(name));
}

void RestoreSetAsideTallies(RunContext& context) {
  if (context.files.ListMatches(context.caller_directory, kSetAsidePattern, Links::kRefuse).empty())
    return;
  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kExclusive);
  // Listed again under the lock: the set-aside tallies seen a moment ago may have been taken
  // back by a log-off of their user since.
  RenameSetAsideTalliesBack(context);
  context.files.SyncDirectory(context.caller_directory);
}

void RenameSetAsideTalliesBack(RunContext& context) {
  const TallyListing listing = ListTallyStore(context);
  if (listing.set_aside.empty()) return;
  RefuseCaseTwins(context, listing.tallies);
  RefuseCaseTwins(context, listing.set_aside);
  const TallySpellings spellings(listing);
  for (const std::string& name : listing.set_aside) {
    const std::string tally = spellings.TallyOf(name);
    if (tally.empty()) {
      context.files.Rename(context.OwnFile(name),
                           context.OwnFile(ToUpperAscii(WithExtension(name, ".DAT"))));
    } else {
      // Left by a walk stopped between putting it in place and deleting the .DAT.
      PutSetAsideTallyBack(context, name, tally);
    }
  }
}

namespace {

std::size_t WholeLines(std::string_view text) {
  // Text after the last line feed is not counted: "1: 3 ; 4 \r\n2: 7" holds one whole line.
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

bool SetAsideTallyWins(std::string_view set_aside, std::string_view tally) {
  if (set_aside.empty()) return tally.empty();
  return WholeLines(set_aside) >= WholeLines(tally);
}

std::string PutSetAsideTallyBack(RunContext& context, const std::string& set_aside,
                                 const std::string& tally) {
  FileSystem& files = context.files;
  if (!tally.empty() &&
      !SetAsideTallyWins(files.ReadFile(context.OwnFile(set_aside), Links::kRefuse),
                         files.ReadFile(context.OwnFile(tally), Links::kRefuse))) {
    files.Delete(context.OwnFile(set_aside));
    return tally;
  }
  std::string name = tally.empty() ? ToUpperAscii(WithExtension(set_aside, ".DAT")) : tally;
  files.Replace(context.OwnFile(set_aside), context.OwnFile(name));
  return name;
}

void PutSetAsideTalliesBack(RunContext& context, TallyListing& listing) {
  if (listing.set_aside.empty()) return;
  const TallySpellings spellings(listing);
  for (const std::string& name : listing.set_aside) {
    PutSetAsideTallyBack(context, name, spellings.TallyOf(name));
  }
  listing = ListTallyStore(context);
}

namespace {

// True for the working names ZOTA gives its own files: ZOTADATE.WRK, ZOTA.ERR.WRK and ZOTAn.WRK,
// the one of a tally ZOTAn.DAT. Anything else under ZOTA*.WRK (another program's working file of
// an output named ZOTA.HTM, say) is not ours to remove.
bool IsOwnWorkingFile(std::string_view name) {
  if (name == kResetDateWorkingFile || name == kErrorLogWorkingFile) return true;
  constexpr std::string_view kPrefix = "ZOTA";
  constexpr std::string_view kSuffix = ".WRK";
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void RemoveStaleWorkingFiles(RunContext& context) {
  // Links are listed as they stand, to be removed by their names: a working file is never one.
  for (const std::string& name :
       context.files.ListMatches(context.caller_directory, kWorkingPattern, Links::kFollow)) {
    if (IsOwnWorkingFile(name)) context.files.Delete(context.OwnFile(name));
  }
}

}  // namespace zota
