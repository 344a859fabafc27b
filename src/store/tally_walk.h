// The walks over all tally files, and the giving back of the set-aside tallies' names (the
// protocol: store/tally_file_name.h).
#ifndef ZOTA_STORE_TALLY_WALK_H_
#define ZOTA_STORE_TALLY_WALK_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "context/run_context.h"
#include "platform/failure.h"
#include "store/tally_listing.h"

namespace zota {

// The names of all ZOTA*.DAT in the caller directory, listed once, by user number, each as the
// directory spells it: one spelling of each name, as OneSpellingEach (store/tally_listing.h)
// keeps it. For the runs that only read.
std::vector<std::string> ListTallyFiles(RunContext& context);

// Reads a tally file a read-only walk listed into `buffer` (as FileSystem::ReadFileInto): the
// content's length, or nullopt when it is gone by now (a log-off on another node deleted the
// tally of a user left with no conference). Other failures are raised.
std::optional<std::size_t> ReadListedTally(RunContext& context, const std::string& name,
                                           std::string& buffer);

// The failure to raise for one met while reading the lines of the listed tally file `name`: a
// number out of range is a fault of that file, so the failure names it, unless it already names
// a file of its own.
Failure TallyFailure(const RunContext& context, const std::string& name, const Failure& failure);

// For the read-only walks: gives every set-aside tally (ZOTA*.TMP) its .DAT name back, holding
// the run lock exclusive for it, and makes the names durable. With none (the usual case) it
// takes no lock.
void RestoreSetAsideTallies(RunContext& context);

// The same restoring for a run that already holds the run lock exclusive. A .TMP beside its
// .DAT (in any spelling) is taken back as PutSetAsideTallyBack does. Failure 58
// (kFileAlreadyExists) naming both files for two spellings of one name (RefuseCaseTwins).
void RenameSetAsideTalliesBack(RunContext& context);

// True when a set-aside tally ZOTAn.TMP is to take the place of the ZOTAn.DAT beside it. The
// .TMP is the newer of the two (it is set aside before the .DAT goes), but a store left by an
// older version, cut off by a power failure, may hold one that is empty or cut short. Decided by
// content: the .TMP loses when it holds fewer whole lines (ended by a line end) than the .DAT,
// an empty one beside a .DAT with lines included. Rewriting keeps one line for one, so a copy
// with fewer lines lost some.
bool SetAsideTallyWins(std::string_view set_aside, std::string_view tally);

// Gives the set-aside tally ZOTAu.TMP `set_aside` (named as it stands) its .DAT name back, or
// deletes it where `tally`, the .DAT beside it in whatever spelling (empty when there is none),
// is the better copy (SetAsideTallyWins). The .TMP takes the name it replaces, so that the user
// is left with one tally file. Returns the name the tally stands under afterwards: `tally`, else
// ZOTAu.DAT.
std::string PutSetAsideTallyBack(RunContext& context, const std::string& set_aside,
                                 const std::string& tally);

// Gives every set-aside tally of `listing` (ListTallyStore, under the lock) its .DAT name back
// (as PutSetAsideTallyBack) before a run that rewrites the tally files, so that it rewrites that
// tally too; `listing` is then listed anew. Only for a run that holds the run lock exclusive and
// has refused case twins.
void PutSetAsideTalliesBack(RunContext& context, TallyListing& listing);

// Deletes the working files a killed run left: ZOTAn.WRK, ZOTADATE.WRK and ZOTA.ERR.WRK, never
// another name under ZOTA*.WRK. Only for a run that holds the run lock exclusive: no other run is
// then writing one.
void RemoveStaleWorkingFiles(RunContext& context);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_WALK_H_
