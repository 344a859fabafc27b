/*
 * Opens a connection, compiles and runs statements on it, and turns SQLite's result codes into
 * thrown failures. A statement keeps a pointer to the database that prepared it, so a failing bind
 * or step ends in the same Fail as a failing Execute; the database must therefore outlive its
 * statements. A transaction is plain SQL sent through Execute. Callers open, begin, prepare, bind,
 * step and then commit; leaving the scope earlier rolls back.
 */
#include "report/sqlite_database.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace zota {

namespace {

// Rounds up, so a short wait is not told as 0 s: 1500 ms gives 2499 / 1000, "2 s", and 1000 ms
// stays "1 s".
std::string Seconds(int ms) { return std::to_string((ms + 999) / 1000) + " s"; }

// Why a file could not be opened, told from the file system, since the errno SQLite keeps may
// come from another of its calls (a look for a journal).
[[noreturn]] void FailToOpen(const std::string& path, DatabaseAccess access) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // Asked first: a directory exists, so it would otherwise end in the permission failure below.
  if (fs::is_directory(status)) {
    throw ExplainedFailure(kPathFileAccessError, path,
                           path + " is a directory, not a database file.");
  }
  if (!fs::exists(status)) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name such as "history.db" has an empty parent, meaning the working directory,
    // and skips this check.
    if (!parent.empty() && !fs::is_directory(parent, error)) throw Failure(kPathNotFound, path);
    if (access == DatabaseAccess::kRead) throw Failure(kFileNotFound, path);
  }
  // Reached by a file that exists but would not open, or by one that kWrite could not create in an
  // existing directory.
  throw Failure(kPermissionDenied, path);
}

}  // namespace

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : database_(other.database_), statement_(other.statement_) {
  // Leaves one owner: finalizing a null statement does nothing, so the moved-from object's
  // destructor is harmless.
  other.statement_ = nullptr;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  const int result = sqlite3_bind_int64(statement_, index, value);
  if (result != SQLITE_OK) database_->Fail(result);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
  // before the statement runs.
  const int result = sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
  if (result != SQLITE_OK) database_->Fail(result);
  return *this;
}

bool SqliteStatement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  database_->Fail(result);
}

void SqliteStatement::Run() {
  while (Step()) {
  }
  // SQLite refuses new bindings on a statement that has been stepped and not reset; this lets the
  // caller bind and run it again.
  Reset();
}

void SqliteStatement::Reset() { sqlite3_reset(statement_); }

std::int64_t SqliteStatement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
  // The text is fetched before its length, since this call may convert the value and the byte
  // count must be that of the UTF-8 form. NULL reads as an empty string.
  const unsigned char* text = sqlite3_column_text(statement_, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

int SqliteStatement::Columns() const { return sqlite3_column_count(statement_); }

SqliteDatabase::SqliteDatabase(std::string path, DatabaseAccess access, int busy_wait_ms)
    : path_(std::move(path)), busy_wait_ms_(busy_wait_ms) {
  // Without SQLITE_OPEN_CREATE a missing file fails to open instead of being made.
  // SQLITE_OPEN_EXRESCODE asks for the extended codes by which Fail knows a read-only directory.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE |
                    (access == DatabaseAccess::kWrite ? SQLITE_OPEN_CREATE : 0);
  const int result = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (result == SQLITE_NOMEM || db_ == nullptr) throw Failure(kOutOfMemory);
  if (result != SQLITE_OK) {
    // SQLite hands back a handle even when opening fails, and it has to be closed.
    sqlite3_close(db_);
    db_ = nullptr;
    FailToOpen(path_, access);
  }
  // SQLite falls back to reading a file it may not write: a run that is to write says so now,
  // before it has done anything.
  if (access == DatabaseAccess::kWrite && sqlite3_db_readonly(db_, "main") == 1) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw Failure(kPermissionDenied, path_);
  }
  sqlite3_busy_timeout(db_, busy_wait_ms_);
  try {
    Execute("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
  } catch (const Failure&) {
    // No destructor runs for a constructor that throws.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::Execute(const char* sql) {
  // Runs the statements in the string in turn and stops at the first that fails; rows are dropped,
  // as no callback is given.
  const int result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) Fail(result);
}

SqliteStatement SqliteDatabase::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  const int result = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (result != SQLITE_OK) Fail(result);
  return SqliteStatement(*this, statement);
}

std::int64_t SqliteDatabase::PragmaValue(const char* pragma) {
  SqliteStatement statement = Prepare(pragma);
  // No row gives 0, which a caller cannot tell from a stored 0.
  return statement.Step() ? statement.Integer(0) : 0;
}

void SqliteDatabase::Fail(int result) const {
  const std::string said = sqlite3_errmsg(db_);
  // The low byte is the primary code: SQLITE_READONLY_DIRECTORY, 1544, masks to 8,
  // SQLITE_READONLY. The full value is compared inside that case.
  switch (result & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw ExplainedFailure(
          kPermissionDenied, path_,
          "The database stayed busy for " + Seconds(busy_wait_ms_) + ": another program holds it.");
    case SQLITE_NOTADB:
      throw ExplainedFailure(kBadFileMode, path_,
                             path_ + " is not an SQLite database; it is left as it is.");
    case SQLITE_CORRUPT:
      throw ExplainedFailure(kBadFileMode, path_, "The database is damaged (" + said + ").");
    case SQLITE_FULL:
      throw Failure(kDiskFull, path_);
    case SQLITE_NOMEM:
      throw Failure(kOutOfMemory);
    case SQLITE_READONLY:
      if (result == SQLITE_READONLY_DIRECTORY) {
        throw ExplainedFailure(kPermissionDenied, path_,
                               "Its directory cannot be written: SQLite keeps a journal there "
                               "while it writes.");
      }
      throw Failure(kPermissionDenied, path_);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      throw ExplainedFailure(
          kPermissionDenied, path_,
          "SQLite could not open a file it needs beside the database (" + said + ").");
    default:
      throw ExplainedFailure(kDeviceIoError, path_, "SQLite: " + said + ".");
  }
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database, Kind kind) : database_(database) {
  database_.Execute(kind == Kind::kWrite ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
  if (!open_) return;
  try {
    // A destructor must not let an exception out, least of all while another failure unwinds the
    // stack.
    database_.Execute("ROLLBACK");
  } catch (const Failure&) {
    // Closing the connection rolls back what the rollback could not.
  }
}

void SqliteTransaction::Commit() {
  database_.Execute("COMMIT");
  // Cleared only after COMMIT succeeds: if it throws, the destructor still rolls back.
  open_ = false;
}

std::string SqliteVersion() { return sqlite3_libversion(); }

}  // namespace zota
