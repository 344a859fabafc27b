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
  return OneSpellingEach(context.files.ListOwnEntries(context.caller_directory, {kTallyPattern}));
}

std::optional<std::string> ReadListedTally(RunContext& context, const std::string& name) {
  try {
    return context.files.ReadOwnFile(context.OwnFile(name));
  } catch (const Failure& failure) {
    if (failure.code() != kFileNotFound) throw;
    return std::nullopt;
  }
}

std::optional<std::size_t> ReadListedTallyInto(RunContext& context, const std::string& name,
                                               std::string& buffer) {
  try {
    return context.files.ReadOwnFileInto(context.OwnFile(name), buffer);
  } catch (const Failure& failure) {
    if (failure.code() != kFileNotFound) throw;
    return std::nullopt;
  }
}

Failure TallyFailure(const RunContext& context, const std::string& name, const Failure& failure) {
  if (!failure.file().empty()) return failure;
  return Failure(failure.code(), context.OwnFile(name));
}

void RestoreTemporaryNames(RunContext& context) {
  if (context.files.ListOwnMatches(context.caller_directory, kTemporaryPattern).empty()) return;
  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kExclusive);
  // Listed again under the lock: the leftovers seen a moment ago may have been taken back by a
  // log-off of their user since.
  RenameTemporaryNamesBack(context);
  context.files.SyncDirectory(context.caller_directory);
}

void RenameTemporaryNamesBack(RunContext& context) {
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
      TakeBackLeftoverTally(context, name, tally);
    }
  }
}

namespace {

std::size_t WholeLines(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

bool TemporaryTallyWins(std::string_view temporary, std::string_view tally) {
  if (temporary.empty()) return tally.empty();
  return WholeLines(temporary) >= WholeLines(tally);
}

std::string TakeBackLeftoverTally(RunContext& context, const std::string& temporary,
                                  const std::string& tally) {
  FileSystem& files = context.files;
  if (!tally.empty() && !TemporaryTallyWins(files.ReadOwnFile(context.OwnFile(temporary)),
                                            files.ReadOwnFile(context.OwnFile(tally)))) {
    files.Delete(context.OwnFile(temporary));
    return tally;
  }
  std::string name = tally.empty() ? ToUpperAscii(WithExtension(temporary, ".DAT")) : tally;
  files.Replace(context.OwnFile(temporary), context.OwnFile(name));
  return name;
}

void TakeBackLeftoverTallies(RunContext& context, TallyListing& listing) {
  if (listing.set_aside.empty()) return;
  const TallySpellings spellings(listing);
  for (const std::string& name : listing.set_aside) {
    TakeBackLeftoverTally(context, name, spellings.TallyOf(name));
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
  for (const std::string& name :
       context.files.ListMatches(context.caller_directory, kWorkingPattern)) {
    if (IsOwnWorkingFile(name)) context.files.Delete(context.OwnFile(name));
  }
}

}  // namespace zota
