// The walk over the users of the tally store, each with the total of messages read.
#ifndef ZOTA_STATS_USER_TOTALS_H_
#define ZOTA_STATS_USER_TOTALS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "context/run_context.h"
#include "stats/conference_tables.h"

namespace zota {

// Called with a user's name (from SFUSERS.DAT) and the total of the user's tally file.
using UserTotalVisitor = std::function<void(std::string_view user_name, std::int32_t total)>;

// Visits every ZOTA*.DAT of the caller directory in the order of the listing. A file whose name
// gives no user number of 1 or more is passed over. Ends by giving set-aside ZOTA*.TMP their .DAT
// names back. Failure 76 (kPathNotFound) when the user directory is missing, 6 (kOverflow) for a
// total that does not fit.
// Where `collected` holds the collection's sums of the files, they are used and the store is
// not read again.
void ForEachUserTotal(RunContext& context, const std::string& user_directory,
                      const UserTotalVisitor& visit, const ConferenceTables* collected = nullptr);

}  // namespace zota

#endif  // ZOTA_STATS_USER_TOTALS_H_
