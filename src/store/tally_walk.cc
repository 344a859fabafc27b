#include "store/tally_walk.h"

#include <algorithm>
#include <string_view>

#include "platform/failure.h"
#include "store/own_files.h"
#include "store/run_lock.h"
#include "store/tally_file_name.h"

namespace zota {

std::vector<std::string> ListTallyFiles(RunContext& context) {
  return context.files.ListOwnMatches(context.caller_directory, kTallyPattern);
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
  for (const std::string& name :
       context.files.ListOwnMatches(context.caller_directory, kTemporaryPattern)) {
    context.files.Rename(context.OwnFile(name), context.OwnFile(WithExtension(name, ".DAT")));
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

void TakeBackLeftoverTally(RunContext& context, const std::string& temporary_name) {
  FileSystem& files = context.files;
  const std::string temporary = context.OwnFile(temporary_name);
  const std::string tally = context.OwnFile(WithExtension(temporary_name, ".DAT"));
  if (files.FileExistsInCommonCase(tally) &&
      !TemporaryTallyWins(files.ReadOwnFile(temporary), files.ReadOwnFile(tally))) {
    files.Delete(temporary);
    return;
  }
  files.Replace(temporary, tally);
}

void TakeBackLeftoverTallies(RunContext& context) {
  for (const std::string& name :
       context.files.ListOwnMatches(context.caller_directory, kTemporaryPattern)) {
    TakeBackLeftoverTally(context, name);
  }
}

namespace {

// True for the working names ZOTA gives its own files: ZOTADATE.WRK and ZOTAn.WRK, the one of
// a tally ZOTAn.DAT. Anything else under ZOTA*.WRK (another program's working file of an output
// named ZOTA.HTM, say) is not ours to remove.
bool IsOwnWorkingFile(std::string_view name) {
  if (name == kResetDateWorkingFile) return true;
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
