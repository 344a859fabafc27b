#include "store/tally_walk.h"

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
}

void RenameTemporaryNamesBack(RunContext& context) {
  for (const std::string& name :
       context.files.ListOwnMatches(context.caller_directory, kTemporaryPattern)) {
    context.files.Rename(context.OwnFile(name), context.OwnFile(WithExtension(name, ".DAT")));
  }
}

void TakeBackLeftoverTallies(RunContext& context) {
  for (const std::string& name :
       context.files.ListOwnMatches(context.caller_directory, kTemporaryPattern)) {
    context.files.Replace(context.OwnFile(name), context.OwnFile(WithExtension(name, ".DAT")));
  }
}

void RemoveStaleWorkingFiles(RunContext& context) {
  for (const std::string& name :
       context.files.ListMatches(context.caller_directory, kWorkingPattern)) {
    context.files.Delete(context.OwnFile(name));
  }
}

}  // namespace zota
