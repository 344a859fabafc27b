// The collection: every tally file's lines summed into the per-conference tables.
#ifndef ZOTA_STATS_COLLECTION_H_
#define ZOTA_STATS_COLLECTION_H_

#include "context/run_context.h"
#include "stats/conference_tables.h"

namespace zota {

// Prints "Working...", adds the messages read and readers of every ZOTA*.DAT of the caller
// directory to the tables (a spinner turning once per line), then ends the row with
// "  Please Stand-by." and gives leftover ZOTA*.TMP their .DAT names back. Failure 9
// (kSubscriptOutOfRange) for a conference outside 0 to 1000, 6 (kOverflow) for a number that does
// not fit, 58 (kFileAlreadyExists) from the restoring.
void CollectTallies(RunContext& context, ConferenceTables& tables);

}  // namespace zota

#endif  // ZOTA_STATS_COLLECTION_H_
