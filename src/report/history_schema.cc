/*
 * Creates the history tables in an empty database and decides whether an existing one can be used.
 * Both entry points go through the same version check, which throws before anything is written. A
 * result of 0 leads to creation in one and to the answer that nothing is stored yet in the other.
 */
#include "report/history_schema.h"

#include <string>

#include "report/explained_failure.h"
namespace zota {

const char* const kHistorySchema = R"(CREATE TABLE periods (
  id INTEGER PRIMARY KEY,
  board TEXT NOT NULL,
  period_start TEXT NOT NULL,  -- 'YYYY-MM-DD HH:MM:SS', local time, from ZOTADATE
  period_end TEXT NOT NULL,    -- when it was archived, same form
  UNIQUE (board, period_start));
CREATE TABLE conference_figures (
  period INTEGER NOT NULL REFERENCES periods (id) ON DELETE CASCADE,
  conference INTEGER NOT NULL, name TEXT NOT NULL,
  messages_read INTEGER NOT NULL, readers INTEGER NOT NULL,
  PRIMARY KEY (period, conference));
CREATE TABLE user_figures (
  period INTEGER NOT NULL REFERENCES periods (id) ON DELETE CASCADE,
  user INTEGER NOT NULL, name TEXT NOT NULL, messages_read INTEGER NOT NULL,
  PRIMARY KEY (period, user));
CREATE TABLE user_conference_figures (  -- what each user read where: rows above 0 only
  period INTEGER NOT NULL REFERENCES periods (id) ON DELETE CASCADE,
  user INTEGER NOT NULL, conference INTEGER NOT NULL, messages_read INTEGER NOT NULL,
  PRIMARY KEY (period, user, conference));
)";

namespace {

// The version, once the database is known to be this program's: 0 for one with no table yet.
std::int64_t OwnSchemaVersion(SqliteDatabase& database) {
  const std::int64_t version = database.PragmaValue("PRAGMA user_version");
  if (version > kHistorySchemaVersion) {
    throw ExplainedFailure(kBadFileMode, database.path(),
                           "Its history is of schema version " + std::to_string(version) +
                               ", newer than this zota-report's " +
                               std::to_string(kHistorySchemaVersion) +
                               ": it is left as it is; a newer zota-report reads it.");
  }
  // SQLite gives a new file user_version 0, so 0 alone proves nothing: with an empty schema it is
  // a fresh database, with even one entry it is refused.
  if (version < 0 ||
      (version == 0 && database.PragmaValue("SELECT count(*) FROM sqlite_schema") > 0)) {
    throw ExplainedFailure(kBadFileMode, database.path(),
                           "It holds tables of another program, not zota-report's history: it "
                           "is left as it is.");
  }
  return version;
}

}  // namespace

void PrepareHistorySchema(SqliteDatabase& database) {
  if (OwnSchemaVersion(database) != 0) return;
  database.Execute(kHistorySchema);
  database.Execute(("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion)).c_str());
}

bool CheckHistorySchema(SqliteDatabase& database) { return OwnSchemaVersion(database) != 0; }

}  // namespace zota
