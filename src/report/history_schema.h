// The history database's schema: made in a new database, checked in every other, never altered
// in one that is not of this version.
#ifndef ZOTA_REPORT_HISTORY_SCHEMA_H_
#define ZOTA_REPORT_HISTORY_SCHEMA_H_

#include "report/sqlite_database.h"

namespace zota {

// PRAGMA user_version of the schema below; a later one that changes it keeps the old readable.
inline constexpr int kHistorySchemaVersion = 1;

// How long a run waits for a database another program holds, as for the run lock.
inline constexpr int kDatabaseBusyWaitMs = 60'000;

// The tables, as zota-report(1) documents them.
extern const char* const kHistorySchema;

// Within a write transaction: makes the tables in a database that has none (user_version 0 and
// no table at all) and sets the version. Failure 54, explained, for a newer version or for
// tables of another program (user_version 0), with nothing changed.
void PrepareHistorySchema(SqliteDatabase& database);

// For reading: true when the database holds the history tables, false when it has none yet (a
// database made and never archived into). Refuses as PrepareHistorySchema does.
bool CheckHistorySchema(SqliteDatabase& database);

}  // namespace zota

#endif  // ZOTA_REPORT_HISTORY_SCHEMA_H_
