// The SQLite every build links: on Linux the system's library, of the version its header names;
// on Windows the one built from the pinned single-file source, 3.40.1. A table written in one
// transaction reads back after the database is opened again, so that the build's file layer
// (SQLite's own, per system) is tried too.
#include "report/sqlite_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "testing/temp_dir.h"

namespace zota {
namespace {

TEST(SqliteDatabaseTest, LinksThePinnedSqliteAndKeepsWhatItCommits) {
#ifdef _WIN32
  EXPECT_EQ(SqliteVersion(), "3.40.1");
#else
  EXPECT_EQ(SqliteVersion(), SQLITE_VERSION);
#endif

  const TempDir temp;
  const std::string path = temp.path() + "/history.db";
  {
    SqliteDatabase database(path, DatabaseAccess::kWrite, 1000);
    SqliteTransaction transaction(database, SqliteTransaction::Kind::kWrite);
    database.Execute("CREATE TABLE t (n INTEGER, name TEXT)");
    database.Prepare("INSERT INTO t VALUES (?, ?)").Bind(1, 7).Bind(2, "Announcements").Run();
    transaction.Commit();
  }
  SqliteDatabase database(path, DatabaseAccess::kRead, 1000);
  EXPECT_EQ(database.PragmaValue("PRAGMA synchronous"), 2);  // FULL
  SqliteStatement rows = database.Prepare("SELECT n, name FROM t");
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.Integer(0), 7);
  EXPECT_EQ(rows.Text(1), "Announcements");
  EXPECT_FALSE(rows.Step());
}

}  // namespace
}  // namespace zota
