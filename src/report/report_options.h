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
  // --table, for csv and json only: the one list written. Unset, csv writes the conferences and
  // json both.
  std::optional<ReportTable> table;
  // Sorted, without repeats.
  std::vector<std::int32_t> excluded_users;
  std::vector<std::int32_t> excluded_conferences;
  // Where the report goes: empty for standard output.
  std::string output;
  // The caller directory: empty for the current directory.
  std::string directory;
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
// an unknown option, a missing or bad value, an argument that is no option, or --table with a
// format that shows both lists.
ReportOptions ParseReportOptions(const std::vector<std::string>& arguments);

// The usage lines (after a bad command line too), and the rest of the --help text after them.
extern const std::string_view kReportUsage;
extern const std::string_view kReportHelp;

}  // namespace zota

#endif  // ZOTA_REPORT_REPORT_OPTIONS_H_
