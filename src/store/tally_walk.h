// The walk over all tally files, and the restoring of leftover temporary names at its end.
#ifndef ZOTA_STORE_TALLY_WALK_H_
#define ZOTA_STORE_TALLY_WALK_H_

#include <cstddef>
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
// The same into `buffer` (as FileSystem::ReadOwnFileInto): the content's length, or nullopt.
std::optional<std::size_t> ReadListedTallyInto(RunContext& context, const std::string& name,
                                               std::string& buffer);

// The failure to raise for one met while reading the lines of the listed tally file `name`: a
// number out of range is a fault of that file, so the failure names it, unless it already names
// a file of its own.
Failure TallyFailure(const RunContext& context, const std::string& name, const Failure& failure);

// For the read-only walks: gives every leftover ZOTA*.TMP its .DAT name back, holding the run
// lock exclusive for it, and makes the names durable. With no leftover (the usual case) it takes
// no lock.
void RestoreTemporaryNames(RunContext& context);

// The same restoring for a run that already holds the run lock exclusive (Failure 58
// (kFileAlreadyExists) when a .DAT of that name exists).
void RenameTemporaryNamesBack(RunContext& context);

// True when a leftover ZOTAn.TMP is to take the place of the ZOTAn.DAT beside it. A walk puts a
// .TMP in place, whole and durable, only before it deletes the .DAT, so the .TMP is the newer
// of the two; but a store left by an older version, cut off by a power failure, may hold one
// that is empty or cut short. Decided by content: the .TMP loses when it holds fewer whole
// lines (ended by a line end) than the .DAT, an empty one beside a .DAT with lines included.
// Rewriting keeps one line for one, so a copy with fewer lines lost some.
bool TemporaryTallyWins(std::string_view temporary, std::string_view tally);

// Gives the leftover ZOTAu.TMP of one user back its .DAT name, or deletes it where the .DAT
// beside it is the better copy (TemporaryTallyWins). Nothing when there is no .TMP.
void TakeBackLeftoverTally(RunContext& context, const std::string& temporary_name);

// Gives every leftover ZOTA*.TMP its .DAT name back (as TakeBackLeftoverTally) before a run that
// rewrites the tally files, so that it rewrites that tally too. Only for a run that holds the
// run lock exclusive.
void TakeBackLeftoverTallies(RunContext& context);

// Deletes the working files a killed run left: ZOTAn.WRK and ZOTADATE.WRK, never another
// name under ZOTA*.WRK. Only for a run that holds the run lock exclusive: no other run is then
// writing one.
void RemoveStaleWorkingFiles(RunContext& context);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_WALK_H_
