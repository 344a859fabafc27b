/*
 * Gathers the history of a board from the archive database and the present tallies, and ranks it
 * for the reports. GatherHistory reads the archived periods oldest first through ArchiveReader,
 * which takes out what the options exclude, and feeds each to AllTime, while just the newest ones
 * asked for are kept in the result. The running period goes in last. TopOverThePeriods later turns
 * the kept periods into one row per conference or user, and FirstRows cuts a sorted list to its
 * top.
 */
#include "report/history_figures.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "console/cp437.h"
#include "report/history_schema.h"
#include "report/period_time.h"
#include "report/report_figures.h"
#include "report/sqlite_database.h"
#include "store/own_files.h"
#include "textio/date_number.h"

namespace zota {

namespace {

void SortRows(std::vector<HistoryRow>& rows) {
  std::sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
    // Equal figures fall back to the number, because std::sort does not keep the order of equal
    // elements and the output could otherwise vary.
    if (a.messages_read != b.messages_read) return a.messages_read > b.messages_read;
    return a.number < b.number;
  });
}

// The rows whose figure is still above 0, most read first.
void KeepRead(std::vector<HistoryRow>& rows) {
  std::erase_if(rows, [](const HistoryRow& row) { return !(row.messages_read > 0); });
  SortRows(rows);
}

struct ArchivedPeriod {
  std::int64_t id;
  std::string start;
  std::string end;
};

// Prepares its statements once and reuses them for each period. A statement is bound, stepped
// until it has no more rows, and then reset, since SQLite refuses new bindings on one still in
// progress. The reader keeps a reference to the options, which must outlive it. Preparing fails
// where the tables do not exist, so it may be built only once the schema is known to be there.
class ArchiveReader {
 public:
  ArchiveReader(SqliteDatabase& database, const ReportOptions& options)
      : options_(options),
        periods_(database.Prepare("SELECT id, period_start, period_end FROM periods "
                                  "WHERE board = ?1 ORDER BY period_start")),
        conferences_(database.Prepare("SELECT conference, name, messages_read, readers "
                                      "FROM conference_figures WHERE period = ?1")),
        users_(database.Prepare(
            "SELECT user, name, messages_read FROM user_figures WHERE period = ?1")),
        read_by_user_(database.Prepare("SELECT conference, messages_read "
                                       "FROM user_conference_figures "
                                       "WHERE period = ?1 AND user = ?2")),
        read_in_conference_(database.Prepare("SELECT user, messages_read "
                                             "FROM user_conference_figures "
                                             "WHERE period = ?1 AND conference = ?2")) {}

  // The order by start is what later code relies on: the newest periods are taken from the end,
  // and the latest name wins in the sums.
  std::vector<ArchivedPeriod> Periods(const std::string& board) {
    std::vector<ArchivedPeriod> periods;
    periods_.Bind(1, board);
    while (periods_.Step()) {
      periods.push_back({periods_.Integer(0), periods_.Text(1), periods_.Text(2)});
    }
    periods_.Reset();
    return periods;
  }

  HistoryPeriod Read(const ArchivedPeriod& archived) {
    HistoryPeriod period{archived.start, archived.end, false, {}, {}};
    // Maps a conference's number to its index in the vector; an index stays valid while push_back
    // moves the rows in memory.
    std::unordered_map<std::int64_t, std::size_t> at;
    conferences_.Bind(1, archived.id);
    while (conferences_.Step()) {
      const std::int64_t conference = conferences_.Integer(0);
      if (Excluded(options_.excluded_conferences, conference)) continue;
      at[conference] = period.conferences.size();
      period.conferences.push_back({conference, Cp437FromUtf8(conferences_.Text(1)),
                                    static_cast<double>(conferences_.Integer(2)),
                                    static_cast<double>(conferences_.Integer(3))});
    }
    conferences_.Reset();
    // An excluded user counts in no conference: what the user read there leaves its figures.
    for (std::int32_t user : options_.excluded_users) {
      read_by_user_.Bind(1, archived.id).Bind(2, user);
      while (read_by_user_.Step()) {
        auto found = at.find(read_by_user_.Integer(0));
        // No entry means that the conference is excluded itself or has no row in this period.
        if (found == at.end()) continue;
        HistoryRow& row = period.conferences[found->second];
        row.messages_read -= static_cast<double>(read_by_user_.Integer(1));
        // Each row found stands for one reader of the conference. If it had 120 messages and 4
        // readers and the excluded user read 20, then 100 and 3 remain.
        row.readers -= 1;
      }
      read_by_user_.Reset();
    }
    // Must follow the subtractions, which can bring a figure down to 0 and change the ranking.
    KeepRead(period.conferences);

    // Sorting has made the stored indexes stale, and the map now serves user numbers instead.
    at.clear();
    users_.Bind(1, archived.id);
    while (users_.Step()) {
      const std::int64_t user = users_.Integer(0);
      if (Excluded(options_.excluded_users, user)) continue;
      at[user] = period.users.size();
      period.users.push_back(
          {user, Cp437FromUtf8(users_.Text(1)), static_cast<double>(users_.Integer(2)), 0});
    }
    users_.Reset();
    // An excluded conference counts in no user's total.
    for (std::int32_t conference : options_.excluded_conferences) {
      read_in_conference_.Bind(1, archived.id).Bind(2, conference);
      while (read_in_conference_.Step()) {
        auto found = at.find(read_in_conference_.Integer(0));
        if (found == at.end()) continue;
        period.users[found->second].messages_read -=
            static_cast<double>(read_in_conference_.Integer(1));
      }
      read_in_conference_.Reset();
    }
    KeepRead(period.users);
    return period;
  }

 private:
  // The binary search needs the excluded numbers in ascending order; in an unsorted list it could
  // miss one.
  static bool Excluded(const std::vector<std::int32_t>& sorted, std::int64_t number) {
    return std::binary_search(sorted.begin(), sorted.end(), number);
  }

  const ReportOptions& options_;
  SqliteStatement periods_;
  SqliteStatement conferences_;
  SqliteStatement users_;
  SqliteStatement read_by_user_;
  SqliteStatement read_in_conference_;
};

// The present period from the tallies, every row.
HistoryPeriod RunningPeriod(RunContext& context, const Configuration& config,
                            const ReportOptions& options) {
  // Takes all rows whatever top was asked for: one outside this period's top may still rank high
  // over several periods or of all time.
  ReportOptions every_row = options;
  every_row.top = 0;
  const ReportFigures figures = GatherReportFigures(context, config, every_row);
  HistoryPeriod period;
  // The start as an archive records it, so that the period archived already is known.
  period.start = PeriodTime(ReadResetDate(context));
  period.end = PeriodTime(CurrentDateNumber(context.clock));
  period.running = true;
  for (const ConferenceFigure& c : figures.conferences) {
    period.conferences.push_back({c.number, c.name, c.messages_read, c.readers});
  }
  for (const UserFigure& u : figures.users) {
    period.users.push_back({u.number, u.name, static_cast<double>(u.messages_read), 0});
  }
  // Brings the rows into the same order as those of archived periods, because FirstRows just takes
  // the front.
  SortRows(period.conferences);
  SortRows(period.users);
  return period;
}

// The sums over the periods added to it, by number.
class AllTime {
 public:
  void Add(const HistoryPeriod& period) {
    Add(period.conferences, conferences_);
    Add(period.users, users_);
  }

  static std::vector<HistoryRow> Rows(const std::map<std::int64_t, HistoryRow>& sums) {
    std::vector<HistoryRow> rows;
    rows.reserve(sums.size());
    for (const auto& [number, row] : sums) rows.push_back(row);
    SortRows(rows);
    return rows;
  }
  std::vector<HistoryRow> Conferences() const { return Rows(conferences_); }
  std::vector<HistoryRow> Users() const { return Rows(users_); }

 private:
  static void Add(const std::vector<HistoryRow>& rows, std::map<std::int64_t, HistoryRow>& sums) {
    for (const HistoryRow& row : rows) {
      // A number seen for the first time gets a fresh row with a sum of 0. Readers are not added
      // up, since someone who reads in two periods would count twice.
      HistoryRow& sum = sums[row.number];
      sum.number = row.number;
      sum.name = row.name;  // the periods come oldest first: the latest name stays
      sum.messages_read += row.messages_read;
    }
  }

  std::map<std::int64_t, HistoryRow> conferences_;
  std::map<std::int64_t, HistoryRow> users_;
};

}  // namespace

History GatherHistory(RunContext& context, const Configuration& config,
                      const ReportOptions& options, const std::string& database_path) {
  SqliteDatabase database(database_path, DatabaseAccess::kRead, kDatabaseBusyWaitMs);
  // One transaction: the periods as one archive left them, not half of the next.
  SqliteTransaction transaction(database, SqliteTransaction::Kind::kRead);
  const bool has_history = CheckHistorySchema(database);

  History history;
  history.board_name = config.board_name;
  std::optional<HistoryPeriod> running;
  if (!options.archived_only) running = RunningPeriod(context, config, options);

  std::vector<ArchivedPeriod> archived;
  // Stays empty when there is no history to read. The archived list is then empty too, so the loop
  // below does not touch the reader.
  std::optional<ArchiveReader> reader;
  if (has_history) {
    reader.emplace(database, options);
    // The configured name is in CP437 while the archive is searched by its UTF-8 form.
    archived = reader->Periods(Utf8FromCp437(config.board_name));
  }
  // The running period is shown from the tallies, also when it was archived already.
  if (running) {
    // Without this the same period would appear twice and count twice in the all-time sums.
    std::erase_if(archived, [&](const ArchivedPeriod& p) { return p.start == running->start; });
  }
  // With 10 archived periods, 3 wanted and one running, 2 archived ones are shown, those at index
  // 8 and 9. For 0, meaning all, wanted is 11, so that taking off the running one still leaves all
  // 10.
  const std::size_t wanted =
      options.periods == 0 ? archived.size() + 1 : static_cast<std::size_t>(options.periods);
  const std::size_t archived_shown = std::min(archived.size(), wanted - (running ? 1 : 0));
  AllTime all_time;
  for (std::size_t i = 0; i < archived.size(); ++i) {
    // Periods that are not shown are read as well, because the all-time sums need them. Add comes
    // before the move, which empties the period.
    HistoryPeriod period = reader->Read(archived[i]);
    all_time.Add(period);
    if (i >= archived.size() - archived_shown) history.periods.push_back(std::move(period));
  }
  history.all_time_periods = archived.size();
  if (!archived.empty()) history.all_time_start = archived.front().start;
  if (running) {
    // Added after the archived periods so that its names replace older ones. The sums and the
    // start are taken from it before it is moved into the list.
    all_time.Add(*running);
    if (history.all_time_start.empty()) history.all_time_start = running->start;
    ++history.all_time_periods;
    history.periods.push_back(std::move(*running));
  }
  history.all_time_conferences = all_time.Conferences();
  history.all_time_users = all_time.Users();
  return history;
}

// Collects the rows of all periods by number and sorts them by their total over those periods.
std::vector<TrendRow> TopOverThePeriods(const History& history, ReportTable kind, int top) {
  std::map<std::int64_t, TrendRow> rows;
  for (std::size_t p = 0; p < history.periods.size(); ++p) {
    for (const HistoryRow& row : history.periods[p].Rows(kind)) {
      TrendRow& trend = rows[row.number];
      trend.number = row.number;
      trend.name = row.name;
      // Periods without a row for this number stay at 0. Over three periods, 5 read in the first
      // and 7 in the third give the figures 5, 0, 7 and a total of 12.
      trend.figures.resize(history.periods.size());
      trend.figures[p] = row.messages_read;
      trend.total += row.messages_read;
    }
  }
  std::vector<TrendRow> sorted;
  sorted.reserve(rows.size());
  for (auto& [number, row] : rows) {
    row.figures.resize(history.periods.size());
    sorted.push_back(std::move(row));
  }
  std::sort(sorted.begin(), sorted.end(), [](const TrendRow& a, const TrendRow& b) {
    if (a.total != b.total) return a.total > b.total;
    return a.number < b.number;
  });
  // A top of 0 keeps all rows.
  if (top > 0 && sorted.size() > static_cast<std::size_t>(top)) {
    sorted.resize(static_cast<std::size_t>(top));
  }
  return sorted;
}

// A top given by the user wins, even 0. Otherwise CSV and JSON get all rows and the other formats
// 5.
int HistoryTop(const ReportOptions& options) {
  if (options.top_given) return options.top;
  const bool tables = options.format == ReportFormat::kCsv || options.format == ReportFormat::kJson;
  return tables ? 0 : 5;
}

// Expects rows already sorted. The early return also covers a top beyond the end, so the iterator
// below stays in range.
std::vector<HistoryRow> FirstRows(const std::vector<HistoryRow>& rows, int top) {
  if (top == 0 || rows.size() <= static_cast<std::size_t>(top)) return rows;
  return {rows.begin(), rows.begin() + top};
}

}  // namespace zota
