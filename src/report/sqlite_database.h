// The SQLite calls zota-report makes, all in this file pair: a database opened, transactions,
// statements run and their rows read, and SQLite's results turned into failures naming the file.
// Nothing else in the programs includes sqlite3.h, so that every build links the same few calls.
#ifndef ZOTA_REPORT_SQLITE_DATABASE_H_
#define ZOTA_REPORT_SQLITE_DATABASE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "report/explained_failure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zota {

enum class DatabaseAccess {
  kRead,   // a missing file is 53; a file that cannot be written is still read
  kWrite,  // a missing file is made (its directory is not); one that cannot be written is 70
};

class SqliteDatabase;

// A prepared statement of one database. Bindings are numbered from 1, columns from 0.
class SqliteStatement {
 public:
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  ~SqliteStatement();

  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, std::string_view text);
  // Runs to the next row: true when there is one, false when the statement is done.
  bool Step();
  // Steps a statement that returns no row.
  void Run();
  // Makes it ready to run again; the bindings stay.
  void Reset();

  std::int64_t Integer(int column) const;
  std::string Text(int column) const;
  // How many columns a row of it has.
  int Columns() const;

 private:
  friend class SqliteDatabase;
  SqliteStatement(const SqliteDatabase& database, sqlite3_stmt* statement)
      : database_(&database), statement_(statement) {}

  const SqliteDatabase* database_;
  sqlite3_stmt* statement_;
};

// One connection. Every transaction syncs fully before it counts as done (synchronous=FULL),
// foreign keys are enforced, and a database another connection holds is waited for up to
// `busy_wait_ms` before the step fails (70, explained).
class SqliteDatabase {
 public:
  // The failures of opening: 75 for a directory, 76 for a missing directory, 53 (kRead) for a
  // missing file, 70 for a file or directory that may not be opened or (kWrite) written.
  SqliteDatabase(std::string path, DatabaseAccess access, int busy_wait_ms);
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  ~SqliteDatabase();

  // Runs statements that return no rows.
  void Execute(const char* sql);
  SqliteStatement Prepare(const char* sql);
  // The value of a pragma that returns one number (user_version).
  std::int64_t PragmaValue(const char* pragma);

  const std::string& path() const { return path_; }

  // The failure for SQLite's result `result` of the last call on this connection.
  [[noreturn]] void Fail(int result) const;

 private:
  std::string path_;
  int busy_wait_ms_;
  sqlite3* db_ = nullptr;
};

// A transaction: begun at once, holding the database for writing from the start when asked
// (BEGIN IMMEDIATE, so that two writers wait for each other instead of one failing), rolled back
// unless committed.
class SqliteTransaction {
 public:
  enum class Kind { kRead, kWrite };
  SqliteTransaction(SqliteDatabase& database, Kind kind);
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  ~SqliteTransaction();

  void Commit();

 private:
  SqliteDatabase& database_;
  bool open_ = true;
};

// The version of the SQLite library linked in ("3.40.1").
std::string SqliteVersion();

}  // namespace zota

#endif  // ZOTA_REPORT_SQLITE_DATABASE_H_
