// ZOTA's other files: the log-on snapshot ZOTA.WHO, the reset date ZOTADATE and the error log.
#ifndef ZOTA_STORE_OWN_FILES_H_
#define ZOTA_STORE_OWN_FILES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "context/run_context.h"

namespace zota {

constexpr std::string_view kWhoFile = "ZOTA.WHO";
constexpr std::string_view kResetDateFile = "ZOTADATE";
constexpr std::string_view kErrorLogFile = "ZOTA.ERR";
constexpr std::string_view kLockFile = "ZOTA.LCK";
// ZOTADATE is built under this name and renamed into place; it matches ZOTA*.WRK.
constexpr std::string_view kResetDateWorkingFile = "ZOTADATE.WRK";
// ZOTA.ERR with other names (links) is appended to in a copy under this name that takes its
// place.
constexpr std::string_view kErrorLogWorkingFile = "ZOTA.ERR.WRK";

// Writes ZOTADATE afresh: the present date number, double precision, printed-number form. The
// old one is replaced in one step by a whole new one that is durable before the rename, and the
// rename is made durable too, so neither a kill, a full disk nor a power cut leaves it empty.
// It dates the tallies of a setup or reset: written only once they are durable.
void WriteResetDate(RunContext& context);
// True when ZOTADATE exists; LinkRefused when a symbolic link stands in its place. Setup and
// reset ask before they change anything, so that such a link cannot stop them half-way, with
// the tallies of a new period and no date for it.
bool ResetDateExists(RunContext& context);
// Reads ZOTADATE's first number item at double precision (53 missing, 62 empty).
double ReadResetDate(RunContext& context);

// ZOTA.WHO is handled by store/who_file.h (written by the log-on snapshot, read by the log-off).

// Appends the four lines of a failed conference step to ZOTA.ERR in one durable write.
void AppendErrorLog(RunContext& context, std::int32_t user, std::string_view last_read_suffix,
                    int failure_code);

}  // namespace zota

#endif  // ZOTA_STORE_OWN_FILES_H_
