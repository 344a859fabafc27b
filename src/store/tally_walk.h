// The walk over all tally files, and the restoring of leftover temporary names at its end.
#ifndef ZOTA_STORE_TALLY_WALK_H_
#define ZOTA_STORE_TALLY_WALK_H_

#include <optional>
#include <string>
#include <vector>

#include "context/run_context.h"
#include "platform/failure.h"

namespace zota {

// The names of all ZOTA*.DAT in the caller directory, listed once, by user number.
std::vector<std::string> ListTallyFiles(RunContext& context);

// The content of a tally file a read-only walk listed; nullopt when it is gone by now (a log-off
// on another node deleted the tally of a user left with no conference). Other failures are
// raised.
std::optional<std::string> ReadListedTally(RunContext& context, const std::string& name);

// The failure to raise for one met while reading the lines of the listed tally file `name`: a
// number out of range is a fault of that file, so the failure names it, unless it already names
// a file of its own.
Failure TallyFailure(const RunContext& context, const std::string& name, const Failure& failure);

// For the read-only walks: gives every leftover ZOTA*.TMP its .DAT name back, holding the run
// lock exclusive for it. With no leftover (the usual case) it takes no lock.
void RestoreTemporaryNames(RunContext& context);

// The same restoring for a run that already holds the run lock exclusive (Failure 58
// (kFileAlreadyExists) when a .DAT of that name exists).
void RenameTemporaryNamesBack(RunContext& context);

// Gives every leftover ZOTA*.TMP its .DAT name back before a walk that rewrites the tally files,
// so that the walk rewrites it too. A .TMP beside its .DAT is the newer of the two (a walk
// writes the .TMP whole before it deletes the .DAT) and takes the .DAT's place. Only for a run
// that holds the run lock exclusive.
void TakeBackLeftoverTallies(RunContext& context);

// Deletes every ZOTA*.WRK left by a killed run. Only for a run that holds the run lock
// exclusive: no other run is then writing one.
void RemoveStaleWorkingFiles(RunContext& context);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_WALK_H_
