// The log-off tally (/O, /O<n>): brings one user's tally file up to date.
#ifndef ZOTA_CALLS_LOG_OFF_TALLY_H_
#define ZOTA_CALLS_LOG_OFF_TALLY_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "context/run_context.h"
#include "store/tally_listing.h"

namespace zota {

// `switch_rest` is the switch from its third character on (the optional user number). Returns
// the exit code; unhandled failures are raised to the driver.
int RunLogOffTally(RunContext& context, std::string_view switch_rest,
                   const std::string& conference_directory, const std::string& last_read_directory);

// The log-off's steps on one user's tally, shared with the watcher that follows a board from
// outside it.

// Gives a ZOTAu.TMP that an interrupted walk left its .DAT name back (it is the newer, unless
// SetAsideTallyWins says otherwise). Returns the full name of the user's tally afterwards, as
// the caller directory spells it (Zota7.Dat), else as ZOTA forms it: the name to read the old
// tally from and to put the new one under. The tally is found in any spelling (FindUserTally,
// one listing of the caller directory at most), or as `names` gives it.
std::string TakeBackSetAsideTally(RunContext& context, std::int16_t user);
std::string TakeBackSetAsideTally(RunContext& context, const UserTallyNames& names);
// Reads the tally file `tally` (a full name) into `buffer`, as FileSystem::ReadFileInto: the
// content is the first bytes of `buffer`, as many as returned; none when there is no such file.
std::size_t ReadOldTally(RunContext& context, const std::string& tally, std::string& buffer);
// Replaces the user's tally `tally` (a full name, as TakeBackSetAsideTally gives it) by
// `new_tally` in one atomic rename (deletes it when empty).
void PutNewTally(RunContext& context, std::int16_t user, const std::string& tally,
                 const std::string& new_tally);

}  // namespace zota

#endif  // ZOTA_CALLS_LOG_OFF_TALLY_H_
