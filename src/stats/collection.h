// The collection: every tally file's lines summed into the per-conference tables.
#ifndef ZOTA_STATS_COLLECTION_H_
#define ZOTA_STATS_COLLECTION_H_

#include <string_view>

#include "context/run_context.h"
#include "platform/failure.h"
#include "stats/conference_tables.h"
#include "stats/tally_totals.h"

namespace zota {

// Said before the collection when set-aside tallies (ZOTA*.TMP) show that a reset or /ALL was
// stopped.
constexpr std::string_view kUnfinishedWalkNotice =
    "An interrupted /R or /ALL was not finished: the figures may mix two periods.";

// Says kUnfinishedWalkNotice (on standard error too) when ZOTA*.TMP are left; prints
// "Working...", adds the messages read and readers of every ZOTA*.DAT of the caller
// directory to the tables (a spinner turning once per line), then ends the row with
// "  Please Stand-by." and gives set-aside ZOTA*.TMP their .DAT names back. Failure 9
// (kSubscriptOutOfRange) for a conference outside 0 to 1000, 6 (kOverflow) for a number that does
// not fit, 58 (kFileAlreadyExists) from the restoring.
void CollectTallies(RunContext& context, ConferenceTables& tables);

// Adds one tally line's messages read to its conference, and one reader when they are above 0,
// in single precision as the reports print them. Failure 9 for a conference outside 0 to 1000.
// Inline: it runs once per tally line.
inline void AddTallyReading(const TallyReading& reading, ConferenceTables& tables) {
  const int c = reading.conference;
  if (c < 0 || c >= static_cast<int>(tables.ConfMsgRead.size())) {
    throw Failure(kSubscriptOutOfRange);
  }
  // Single precision on purpose: the tables are what the reports print.
  tables.ConfMsgRead[c] += static_cast<float>(reading.messages_read);
  if (reading.messages_read > 0) tables.ConfUsers[c] += 1.0f;
}

}  // namespace zota

#endif  // ZOTA_STATS_COLLECTION_H_
