/*
 * Turns the command line of zota-report into a ReportOptions, or throws UsageError with a text for
 * the user. ParseReportOptions walks the arguments once, handing values to the small parsers above
 * it, and then settles what depends on several options together, so options may come in any order.
 * The exclusion lists are stored sorted, which ExcludesUser and ExcludesConference rely on for
 * their binary search. No file is opened here: names given to --output and --dir are only stored.
 */
#include "report/report_options.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zota {

// The format names stand here, in kReportHelp, in kFormats and in the message of FormatNamed; a
// new format has to be added to all four.
const std::string_view kReportUsage =
    "Usage: zota-report [--format ansi|ascii|csv|json|html] [--top N]\n"
    "                   [--table conferences|users]\n"
    "                   [--exclude-user LIST] [--exclude-conference LIST]\n"
    "                   [--output FILE] [--dir DIR]\n"
    "       zota-report -h | --help | --version\n";

const std::string_view kReportHelp =
    "Writes the figures of the present counting period, read from the tally files.\n"
    "\n"
    "  --format F       ansi (a CP437 bulletin with colours), ascii (the same in\n"
    "                   plain text; the default), csv, json or html\n"
    "  --top N          rows per list, most read first; 0 for all (default 10 in\n"
    "                   ansi, ascii and html, all in csv and json)\n"
    "  --table T        csv and json only: conferences or users, the one list\n"
    "                   written (csv writes the conferences otherwise, json both)\n"
    "  --exclude-user LIST\n"
    "                   user numbers left out of every figure, e.g. 1,2\n"
    "  --exclude-conference LIST\n"
    "                   conference numbers left out of every figure\n"
    "  --output FILE    written whole under a working name, then renamed into\n"
    "                   place; standard output otherwise\n"
    "  --dir DIR        the caller directory (the current directory otherwise)\n"
    "  -h, --help       this text\n"
    "  --version        the version\n"
    "\n"
    "Item 1 of ZOTA.CFG is the board's name: the title of the bulletin and the web\n"
    "page, and a field of the JSON.\n"
    "Exit status: 0 when done, 2 for a bad command line, 255 after a failure.\n"
    "The manual: man zota-report (zota-report.1 beside the sources).\n";

namespace {

// Signs, blanks and the empty text are refused, so "-1", "+5" and "" are no numbers.
bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number from 0 to `most`, written in digits only.
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t most) {
  // Ten digits are enough for 2147483647, the largest limit passed in, and at most 9999999999, so
  // the sum below cannot overflow 64 bits. Leading zeros count towards the ten.
  if (!IsDigits(text) || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value > most) return std::nullopt;
  return value;
}

// The numbers of a comma-separated list in rising order, each once: "3,1,3" gives 1 and 3. One bad
// entry refuses the whole list, and the message quotes it in full.
std::vector<std::int32_t> NumberList(std::string_view option, std::string_view list) {
  std::vector<std::int32_t> numbers;
  std::string_view text = list;
  while (true) {
    std::size_t comma = text.find(',');
    // Without a comma left, `comma` is npos and substr takes the rest. An empty piece is no
    // number, so "", "1,,2" and "1," are all refused.
    std::optional<std::int64_t> number =
        WholeNumber(text.substr(0, comma), std::numeric_limits<std::int32_t>::max());
    if (!number || *number < 1) {
      throw UsageError(std::string(option) +
                       " takes numbers of 1 or more separated by commas, not \"" +
                       std::string(list) + "\"");
    }
    numbers.push_back(static_cast<std::int32_t>(*number));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Contains needs the order, and unique drops only equal neighbours, so the sort has to come
  // first.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// Read both ways: FormatNamed goes from name to format, NameOf back again for messages.
constexpr struct {
  std::string_view name;
  ReportFormat format;
} kFormats[] = {{"ansi", ReportFormat::kAnsi},
                {"ascii", ReportFormat::kAscii},
                {"csv", ReportFormat::kCsv},
                {"json", ReportFormat::kJson},
                {"html", ReportFormat::kHtml}};

// The match is exact, capitals included: "HTML" is refused.
ReportFormat FormatNamed(std::string_view name) {
  for (const auto& f : kFormats) {
    if (f.name == name) return f.format;
  }
  throw UsageError("--format takes ansi, ascii, csv, json or html, not \"" + std::string(name) +
                   "\"");
}

std::string_view NameOf(ReportFormat format) {
  for (const auto& f : kFormats) {
    if (f.format == format) return f.name;
  }
  return {};
}

ReportTable TableNamed(std::string_view name) {
  if (name == "conferences") return ReportTable::kConferences;
  if (name == "users") return ReportTable::kUsers;
  throw UsageError("--table takes conferences or users, not \"" + std::string(name) + "\"");
}

// The formats other programs read: one list alone is what a CSV reader can take, and what a
// script may want. A bulletin and the page are laid out as one whole of both lists.
bool WritesOneList(ReportFormat format) {
  return format == ReportFormat::kCsv || format == ReportFormat::kJson;
}

// `sorted` must be in rising order, as NumberList leaves it; an empty list contains nothing.
bool Contains(const std::vector<std::int32_t>& sorted, std::int32_t number) {
  return std::binary_search(sorted.begin(), sorted.end(), number);
}

}  // namespace

bool ReportOptions::ExcludesUser(std::int32_t user) const { return Contains(excluded_users, user); }

bool ReportOptions::ExcludesConference(std::int32_t conference) const {
  return Contains(excluded_conferences, conference);
}

ReportOptions ParseReportOptions(const std::vector<std::string>& arguments) {
  ReportOptions options;
  // Tells a --top that was given from the default, so that "--format csv --top 10" keeps ten rows.
  bool top_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // The loop goes on after --help and --version, so a bad argument later in the line still
    // throws.
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    // Up to the first "=", or the whole argument without one: "--output=a=b" gives the name
    // "--output" and the value "a=b".
    std::string_view name = argument.substr(0, argument.find('='));
    static constexpr std::string_view kWithValue[] = {
        "--format", "--top", "--table", "--exclude-user", "--exclude-conference",
        "--output", "--dir"};
    if (std::find(std::begin(kWithValue), std::end(kWithValue), name) == std::end(kWithValue)) {
      throw UsageError(argument.starts_with("-")
                           ? "unknown option " + std::string(argument)
                           : "unexpected argument \"" + std::string(argument) + "\"");
    }
    std::string value;
    if (name.size() < argument.size()) {
      value = argument.substr(name.size() + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, even with a leading dash, and the loop
      // then skips it.
      value = arguments[++i];
    } else {
      throw UsageError(std::string(name) + " needs a value");
    }
    if (name == "--format") {
      options.format = FormatNamed(value);
    } else if (name == "--top") {
      std::optional<std::int64_t> top = WholeNumber(value, std::numeric_limits<int>::max());
      if (!top) throw UsageError("--top takes a whole number of 0 or more, not \"" + value + "\"");
      options.top = static_cast<int>(*top);
      top_given = true;
    } else if (name == "--table") {
      options.table = TableNamed(value);
    } else if (name == "--exclude-user") {
      // A repeated option replaces the earlier value, lists included: after "--exclude-user 1
      // --exclude-user 2" only 2 is excluded.
      options.excluded_users = NumberList(name, value);
    } else if (name == "--exclude-conference") {
      options.excluded_conferences = NumberList(name, value);
    } else if (value.empty()) {
      // Reached only for --output and --dir; the parsers of the other options refuse an empty
      // value with their own messages.
      throw UsageError(std::string(name) + " needs a name");
    } else if (name == "--output") {
      options.output = value;
    } else {
      options.directory = value;
    }
  }
  // What other programs read keeps every row: a period kept as csv or json loses none.
  if (!top_given && WritesOneList(options.format)) options.top = 0;
  // Checked after the loop because --format may follow --table.
  if (options.table && !WritesOneList(options.format)) {
    throw UsageError("--table is for --format csv or json: " + std::string(NameOf(options.format)) +
                     " shows both lists");
  }
  return options;
}

}  // namespace zota
