// The figures of zota-report --history: the periods the history database holds for the board
// and the present one, with the exclusions applied as to the present period, and the leaders
// over all of them.
#ifndef ZOTA_REPORT_HISTORY_FIGURES_H_
#define ZOTA_REPORT_HISTORY_FIGURES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "context/run_context.h"
#include "driver/configuration.h"
#include "report/report_options.h"

namespace zota {

// A conference's or a user's figures in one period, or added up over several.
struct HistoryRow {
  std::int64_t number = 0;
  std::string name;  // CP437
  double messages_read = 0;
  double readers = 0;  // of a conference in one period; 0 otherwise
};

struct HistoryPeriod {
  std::string start;  // "YYYY-MM-DD HH:MM:SS", local time
  std::string end;    // when it was archived; now for the running period
  bool running = false;
  // Every figure above 0, most read first, ties by number.
  std::vector<HistoryRow> conferences;
  std::vector<HistoryRow> users;

  const std::vector<HistoryRow>& Rows(ReportTable kind) const {
    return kind == ReportTable::kConferences ? conferences : users;
  }
};

struct History {
  std::string board_name;  // ZOTA.CFG item 1, CP437
  // The last periods asked for, oldest first; the running one last.
  std::vector<HistoryPeriod> periods;
  // Messages read over every period of the board, the running one included, most read first,
  // ties by number; each named as in the latest period that lists it.
  std::vector<HistoryRow> all_time_conferences;
  std::vector<HistoryRow> all_time_users;
  std::size_t all_time_periods = 0;
  std::string all_time_start;  // of the first of them; empty when there is none

  const std::vector<HistoryRow>& AllTime(ReportTable kind) const {
    return kind == ReportTable::kConferences ? all_time_conferences : all_time_users;
  }
};

// Reads the periods of the board (ZOTA.CFG item 1) from the database at `database_path`, and,
// unless options.archived_only, the present period from the tallies as GatherReportFigures
// does, marked as running and in place of an archived period of the same start. Figures of an
// archived period leave out an excluded user's reading in every conference and an excluded
// conference's in every user's total, as for the present period. Failures: 53 for a missing
// database, the database's (sqlite_database.h, history_schema.h), and the statistics'.
History GatherHistory(RunContext& context, const Configuration& config,
                      const ReportOptions& options, const std::string& database_path);

// A row over the periods shown: its figure in each (0 where it has none) and their sum.
struct TrendRow {
  std::int64_t number = 0;
  std::string name;  // as in the latest period that lists it
  std::vector<double> figures;
  double total = 0;
};

// The `top` rows (0: all) of the kind most read over the periods, ties by number.
std::vector<TrendRow> TopOverThePeriods(const History& history, ReportTable kind, int top);

// The rows per list: --top when given, else 5 in the bulletins and the page, all in csv and json.
int HistoryTop(const ReportOptions& options);

// At most `top` rows (0: all) from the front.
std::vector<HistoryRow> FirstRows(const std::vector<HistoryRow>& rows, int top);

}  // namespace zota

#endif  // ZOTA_REPORT_HISTORY_FIGURES_H_
