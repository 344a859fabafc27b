// The command line of zota-report: the format, the rows, what to leave out, and where to write.
#ifndef ZOTA_REPORT_REPORT_OPTIONS_H_
#define ZOTA_REPORT_REPORT_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

enum class ReportFormat { kAnsi, kAscii, kCsv, kJson, kHtml };

// The lists a report holds.
enum class ReportTable { kConferences, kUsers };

struct ReportOptions {
  ReportFormat format = ReportFormat::kAscii;
  // Rows per list, most read first; 0 for all. Without --top, 10 in the bulletins and the page,
  // all in csv and json.
  int top = 10;
  // Whether --top was given: the history's bulletins and page keep 5 rows without it.
  bool top_given = false;
  // --table, for csv and json only: the one list written. Unset, csv writes the conferences and
  // json both (the history's csv both, in its one table).
  std::optional<ReportTable> table;
  // Sorted, without repeats.
  std::vector<std::int32_t> excluded_users;
  std::vector<std::int32_t> excluded_conferences;
  // Where the report goes: empty for standard output.
  std::string output;
  // The caller directory: empty for the current directory.
  std::string directory;
  // The history database to record the present period into (--archive), or to show (--history):
  // empty when not asked for.
  std::string archive;
  std::string history;
  // How many periods the history shows, the last ones; 0 for all.
  int periods = 12;
  // The history without the present period.
  bool archived_only = false;
  bool help = false;
  bool version = false;

  bool ExcludesUser(std::int32_t user) const;
  bool ExcludesConference(std::int32_t conference) const;
};

// A command line that asks for nothing the program offers; what() says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name: "--top 5" and "--top=5" alike. UsageError for
// an unknown option, a missing or bad value, an argument that is no option, --table with a
// format that shows both lists, or options that do not go together (--archive writes every
// figure and no report; --periods and --archived-only are of --history).
ReportOptions ParseReportOptions(const std::vector<std::string>& arguments);

// The usage lines (after a bad command line too), and the rest of the --help text after them.
extern const std::string_view kReportUsage;
extern const std::string_view kReportHelp;

}  // namespace zota

#endif  // ZOTA_REPORT_REPORT_OPTIONS_H_
