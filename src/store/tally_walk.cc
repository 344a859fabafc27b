/*
 * Lists and reads the tallies and settles what an interrupted rewrite left behind. A .TMP gets its
 * .DAT name back in one of two ways: by plain renaming, which fails where the .DAT exists, or by
 * weighing the two copies and keeping one. RestoreTemporaryNames alone takes the run lock and
 * syncs the directory; the other functions that change names leave both to their caller.
 */
#include "store/tally_walk.h"

#include <algorithm>

#include "platform/failure.h"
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
    // Only a missing file counts as gone. Any other failure goes on to the caller, so a walk
    // cannot pass over a tally it merely failed to read.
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
    // A .DAT in the way ends the loop by a throw: names listed before it are already renamed,
    // those after it are still .TMP.
    context.files.Rename(context.OwnFile(name), context.OwnFile(WithExtension(name, ".DAT")));
  }
}

namespace {

std::size_t WholeLines(std::string_view text) {
  // Text after the last line feed is not counted: "1: 3 ; 4 \r\n2: 7" holds one whole line.
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

bool TemporaryTallyWins(std::string_view temporary, std::string_view tally) {
  // Without this an empty .TMP would tie, 0 to 0, with a .DAT holding only an unended line, and
  // replace it.
  if (temporary.empty()) return tally.empty();
  return WholeLines(temporary) >= WholeLines(tally);
}

void TakeBackLeftoverTally(RunContext& context, const std::string& temporary_name) {
  FileSystem& files = context.files;
  const std::string temporary = context.OwnFile(temporary_name);
  const std::string tally = context.OwnFile(WithExtension(temporary_name, ".DAT"));
  // With no .DAT the contents are not compared, so even an empty .TMP is moved into place.
  if (files.FileExistsInCommonCase(tally) &&
      !TemporaryTallyWins(files.ReadOwnFile(temporary), files.ReadOwnFile(tally))) {
    files.Delete(temporary);
    return;
  }
  // Replace, not Rename: a losing .DAT may still hold the name.
  files.Replace(temporary, tally);
}

void TakeBackLeftoverTallies(RunContext& context) {
  for (const std::string& name :
       context.files.ListOwnMatches(context.caller_directory, kTemporaryPattern)) {
    TakeBackLeftoverTally(context, name);
  }
}

void RemoveStaleWorkingFiles(RunContext& context) {
  for (const std::string& name :
       context.files.ListMatches(context.caller_directory, kWorkingPattern)) {
    context.files.Delete(context.OwnFile(name));
  }
}

}  // namespace zota
