#include "report/archive.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "host/host_file.h"
#include "platform/failure.h"
#include "report/explained_failure.h"
#include "report/history_schema.h"
#include "report/period_time.h"
#include "report/sqlite_database.h"
#include "stats/collection.h"
#include "stats/conference_tables.h"
#include "stats/parsed_tally.h"
#include "stats/report_lines.h"
#include "stats/tally_totals.h"
#include "store/listed_tallies.h"
#include "store/own_files.h"
#include "store/run_lock.h"
#include "store/tally_file_name.h"
#include "store/tally_listing.h"
#include "store/tally_walk.h"
#include "textio/date_number.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

// The rows of one period, written as the pass comes to them.
class PeriodWriter {
 public:
  PeriodWriter(SqliteDatabase& database, std::int64_t period)
      : period_(period),
        user_conference_(database.Prepare(
            "INSERT INTO user_conference_figures (period, user, conference, messages_read) "
            "VALUES (?1, ?2, ?3, ?4)")),
        conference_(database.Prepare(
            "INSERT INTO conference_figures (period, conference, name, messages_read, readers) "
            "VALUES (?1, ?2, ?3, ?4, ?5)")),
        user_(database.Prepare("INSERT INTO user_figures (period, user, name, messages_read) "
                               "VALUES (?1, ?2, ?3, ?4)")) {}

  void AddUserConference(std::int64_t user, std::int64_t conference, std::int64_t read) {
    user_conference_.Bind(1, period_).Bind(2, user).Bind(3, conference).Bind(4, read).Run();
  }
  void AddConference(std::int64_t conference, std::string_view cp437_name, double read,
                     double readers) {
    conference_.Bind(1, period_)
        .Bind(2, conference)
        .Bind(3, Utf8FromCp437(cp437_name))
        .Bind(4, std::llround(read))
        .Bind(5, std::llround(readers))
        .Run();
  }
  void AddUser(std::int64_t user, std::string_view cp437_name, std::int64_t read) {
    user_.Bind(1, period_).Bind(2, user).Bind(3, Utf8FromCp437(cp437_name)).Bind(4, read).Run();
  }

 private:
  std::int64_t period_;
  SqliteStatement user_conference_;
  SqliteStatement conference_;
  SqliteStatement user_;
};

// The period's row: the one there already keeps its number and loses its figures, so that
// queries that name it still find it.
std::int64_t PeriodRow(SqliteDatabase& database, const std::string& board, const std::string& start,
                       const std::string& end) {
  SqliteStatement found =
      database.Prepare("SELECT id FROM periods WHERE board = ?1 AND period_start = ?2");
  if (found.Bind(1, board).Bind(2, start).Step()) {
    const std::int64_t id = found.Integer(0);
    database.Prepare("UPDATE periods SET period_end = ?2 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, end)
        .Run();
    for (const char* sql : {"DELETE FROM conference_figures WHERE period = ?1",
                            "DELETE FROM user_figures WHERE period = ?1",
                            "DELETE FROM user_conference_figures WHERE period = ?1"}) {
      database.Prepare(sql).Bind(1, id).Run();
    }
    return id;
  }
  SqliteStatement added = database.Prepare(
      "INSERT INTO periods (board, period_start, period_end) VALUES (?1, ?2, ?3) RETURNING id");
  added.Bind(1, board).Bind(2, start).Bind(3, end).Step();
  return added.Integer(0);
}

struct UserTotal {
  std::int32_t user;
  std::int32_t total;
};

// Adds a tally file's readings to the tables and writes what the user read in each conference
// (above 0); returns the user's total, then raises the failure met in its lines, if any. The
// tables and totals come out as the statistics make them.
std::int32_t AddTally(const ParsedTally& parsed, std::int32_t user, ConferenceTables& tables,
                      PeriodWriter& writer) {
  std::int32_t total = 0;
  if (!parsed.total_overflows) {
    for (const TallyReading& reading : parsed.readings) AddTallyReading(reading, tables);
    total = static_cast<std::int32_t>(parsed.total);
  } else {
    for (const TallyReading& reading : parsed.readings) {
      AddTallyReading(reading, tables);
      total = AddToTotal(total, reading.messages_read);
    }
  }
  if (parsed.failure) throw *parsed.failure;
  if (user < 1) return total;
  std::vector<std::pair<int, std::int64_t>> read;
  read.reserve(parsed.readings.size());
  for (const TallyReading& reading : parsed.readings) {
    read.emplace_back(reading.conference, reading.messages_read);
  }
  std::sort(read.begin(), read.end());
  for (std::size_t i = 0; i < read.size();) {
    std::int64_t sum = 0;
    const int conference = read[i].first;
    for (; i < read.size() && read[i].first == conference; ++i) sum += read[i].second;
    if (sum > 0) writer.AddUserConference(user, conference, sum);
  }
  return total;
}

// A listed tally file taken apart, with the user it is for.
struct UserTally {
  std::int32_t user = 0;
  ParsedTally parsed;
};

// One pass over the tally files `names`, as GatherReportFigures makes it: each read on the run's
// thread, taken apart by the workers, and added up here in the order of the listing.
std::vector<UserTotal> AddUpTallies(RunContext& context, std::vector<std::string> names,
                                    ConferenceTables& tables, PeriodWriter& writer) {
  std::vector<UserTotal> users;
  ListedTallySteps<UserTally> steps;
  steps.take = [](ListedTally<UserTally>& file) {
    file.result.user = ToInteger32(UserNumberOfTallyFile(file.name));
    return true;
  };
  steps.work = [](ListedTally<UserTally>& file) { ParseTally(file.content(), file.result.parsed); };
  steps.add = [&](ListedTally<UserTally>& file) {
    std::int32_t total = 0;
    try {
      total = AddTally(file.result.parsed, file.result.user, tables, writer);
    } catch (const ExplainedFailure&) {
      throw;  // the database's, not the tally's
    } catch (const Failure& failure) {
      throw TallyFailure(context, file.name, failure);
    }
    if (file.result.user >= 1 && total > 0) users.push_back({file.result.user, total});
  };
  ForEachListedTally(context, std::move(names), steps);
  return users;
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string ArchivePeriod(RunContext& context, const Configuration& config,
                          const std::string& database_path, const std::string& shown_name) {
  SqliteDatabase database(database_path, DatabaseAccess::kWrite, kDatabaseBusyWaitMs);
  SqliteTransaction transaction(database, SqliteTransaction::Kind::kWrite);
  PrepareHistorySchema(database);

  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kShared);
  TallyListing listing = ListTallyStore(context);
  if (!listing.set_aside.empty()) {
    throw ExplainedFailure(kFileAlreadyExists, context.OwnFile(listing.set_aside.front()),
                           "A stopped zota run left it, so the tallies may mix two periods: run "
                           "the stopped /R or /ALL again, then archive.");
  }
  const std::string start = PeriodTime(ReadResetDate(context));
  const std::string end = PeriodTime(CurrentDateNumber(context.clock));
  PeriodWriter writer(database, PeriodRow(database, Utf8FromCp437(config.board_name), start, end));

  auto tables = std::make_unique<ConferenceTables>();
  const std::vector<UserTotal> totals =
      AddUpTallies(context, OneSpellingEach(std::move(listing.tallies)), *tables, writer);
  std::size_t conferences = 0;
  ForEachListedConference(context, config.conference_directory, *tables,
                          [&](int conference, std::string_view name) {
                            writer.AddConference(conference, name, tables->ConfMsgRead[conference],
                                                 tables->ConfUsers[conference]);
                            ++conferences;
                          });
  // Opened also when no user read: a missing user directory fails as in the statistics.
  HostFile users = OpenUserFile(context.files, config.user_directory);
  for (const UserTotal& total : totals) {
    writer.AddUser(
        total.user,
        LengthPrefixedText(users.ReadRecord(total.user), kUserNameOffset, kUserNameLength),
        total.total);
  }
  lock.reset();

  transaction.Commit();
  // The new database's name and the removal of the journal, which is what commits, made durable:
  // a sysop who resets next must not lose the period to a power cut.
  context.files.SyncDirectory(std::filesystem::path(database_path).parent_path().string());
  return "archived the period from " + start + " to " + end + ": " +
         Counted(conferences, "conference", "conferences") + ", " +
         Counted(totals.size(), "user", "users") + " (" + shown_name + ")\n";
}

}  // namespace zota
