#include "report/report_figures.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "host/host_file.h"
#include "platform/failure.h"
#include "stats/collection.h"
#include "stats/conference_tables.h"
#include "stats/parsed_tally.h"
#include "stats/report_lines.h"
#include "stats/tally_totals.h"
#include "store/listed_tallies.h"
#include "store/own_files.h"
#include "store/tally_file_name.h"
#include "store/tally_walk.h"
#include "textio/date_number.h"
#include "textio/printed_number.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

struct UserTotal {
  std::int32_t user;
  std::int32_t total;
};

// Adds a tally file's readings to the tables and returns the user's total over the conferences
// not excluded; then raises the failure met in its lines, if any.
std::int32_t AddParsedTally(const ParsedTally& parsed, const ReportOptions& options,
                            ConferenceTables& tables) {
  // With every conference counted and no partial sum leaving 32 bits, the user's total is the
  // sum the parsing thread made, and adding it up again line by line would give the same.
  if (options.excluded_conferences.empty() && !parsed.total_overflows) {
    for (const TallyReading& reading : parsed.readings) AddTallyReading(reading, tables);
    if (parsed.failure) throw *parsed.failure;
    return static_cast<std::int32_t>(parsed.total);
  }
  std::int32_t total = 0;
  for (const TallyReading& reading : parsed.readings) {
    AddTallyReading(reading, tables);
    if (!options.ExcludesConference(reading.conference)) {
      total = AddToTotal(total, reading.messages_read);
    }
  }
  if (parsed.failure) throw *parsed.failure;
  return total;
}

// A listed tally file taken apart, with the user it is for.
struct UserTally {
  std::int32_t user = 0;
  ParsedTally parsed;
};

// One pass over the tally store: the tables, and the users with a total above 0, added up in
// the order of the listing, so the single-precision tables come out as one thread makes them.
std::vector<UserTotal> AddUpTallies(RunContext& context, const ReportOptions& options,
                                    ConferenceTables& tables) {
  std::vector<UserTotal> users;
  ListedTallySteps<UserTally> steps;
  steps.take = [&](ListedTally<UserTally>& file) {
    // A stray ZOTA.DAT names no user: its lines count in the tables, as in the collection, but
    // it gets no row. A number too large fails in the file's turn.
    file.result.user = ToInteger32(UserNumberOfTallyFile(file.name));
    return !options.ExcludesUser(file.result.user);
  };
  steps.work = [](ListedTally<UserTally>& file) { ParseTally(file.content(), file.result.parsed); };
  steps.add = [&](ListedTally<UserTally>& file) {
    std::int32_t total = 0;
    try {
      total = AddParsedTally(file.result.parsed, options, tables);
    } catch (const Failure& failure) {
      throw TallyFailure(context, file.name, failure);
    }
    if (file.result.user >= 1 && total > 0) users.push_back({file.result.user, total});
  };
  ForEachListedTally(context, steps);
  return users;
}

ReportPeriod ReadPeriod(RunContext& context) {
  const double start = ReadResetDate(context);
  const double end = CurrentDateNumber(context.clock);
  return {FormatDate(start, "dd mmm yy"),   FormatDate(end, "dd mmm yy"),
          FormatDate(start, "yyyy-mm-dd"),  FormatDate(end, "yyyy-mm-dd"),
          FormatDate(start, "dd mmm yyyy"), FormatDate(end, "dd mmm yyyy")};
}

template <typename Row, typename Figure>
void KeepTop(std::vector<Row>& rows, int top, Figure figure, auto number) {
  auto before = [&](const Row& a, const Row& b) {
    if (figure(a) != figure(b)) return figure(a) > figure(b);
    return number(a) < number(b);
  };
  const std::size_t kept =
      top == 0 ? rows.size() : std::min(rows.size(), static_cast<std::size_t>(top));
  std::partial_sort(rows.begin(), rows.begin() + kept, rows.end(), before);
  rows.resize(kept);
}

}  // namespace

ReportFigures GatherReportFigures(RunContext& context, const Configuration& config,
                                  const ReportOptions& options) {
  auto tables = std::make_unique<ConferenceTables>();
  std::vector<UserTotal> totals = AddUpTallies(context, options, *tables);

  ReportFigures figures;
  figures.board_name = config.board_name;
  figures.period = ReadPeriod(context);

  ForEachListedConference(context, config.conference_directory, *tables,
                          [&](int conference, std::string_view name) {
                            if (options.ExcludesConference(conference)) return;
                            figures.conferences.push_back({conference, std::string(name),
                                                           tables->ConfMsgRead[conference],
                                                           tables->ConfUsers[conference]});
                            figures.total_messages_read += tables->ConfMsgRead[conference];
                          });
  KeepTop(
      figures.conferences, options.top, [](const ConferenceFigure& c) { return c.messages_read; },
      [](const ConferenceFigure& c) { return c.number; });

  figures.readers = static_cast<std::int32_t>(totals.size());
  KeepTop(
      totals, options.top, [](const UserTotal& u) { return u.total; },
      [](const UserTotal& u) { return u.user; });
  // Opened also when no user is kept: a missing user directory fails as in the statistics.
  HostFile users = OpenUserFile(context.files, config.user_directory);
  for (const UserTotal& total : totals) {
    figures.users.push_back(
        {total.user,
         LengthPrefixedText(users.ReadRecord(total.user), kUserNameOffset, kUserNameLength),
         total.total});
  }
  return figures;
}

std::string FigureDigits(double figure) {
  std::string digits = GroupedFigure(figure);
  std::erase(digits, ',');
  return digits;
}

std::string GroupedFigure(double figure) { return FormatNumber(figure, "##,###,###"); }

}  // namespace zota
