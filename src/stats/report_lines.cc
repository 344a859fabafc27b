/*
 * Supplies the report writers with their data and their line layouts. ReadStatisticsPeriod gives
 * the dates, ForEachListedConference picks the conferences from the filled tables and hands each
 * to a visitor, and the Print functions place the items at fixed columns of whichever target they
 * are given.
 */
#include "stats/report_lines.h"

#include "host/host_file.h"
#include "platform/failure.h"
#include "store/own_files.h"
#include "textio/date_number.h"
#include "textio/printed_number.h"

namespace zota {

namespace {

constexpr std::string_view kDatePattern = "dd mmm yy";

// Strips spaces only. The result is a view into `text`, and a text of blanks alone gives an empty
// one: without the early return, substr would throw on npos.
std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

StatisticsPeriod ReadStatisticsPeriod(RunContext& context) {
  double start = ReadResetDate(context);
  return {FormatDate(start, kDatePattern),
          FormatDate(CurrentDateNumber(context.clock), kDatePattern)};
}

void ForEachListedConference(RunContext& context, const std::string& conference_directory,
                             const ConferenceTables& tables, const ConferenceVisitor& visit) {
  HostFile conferences = OpenConferenceFile(context.files, conference_directory);
  std::int64_t count = conferences.RecordCount();
  for (std::int64_t c = 1; c <= count; ++c) {
    // The table ends at conference 1000, so reaching 1001 fails even if nobody read there, after
    // the visitor has had the earlier ones.
    if (c >= static_cast<std::int64_t>(tables.ConfMsgRead.size())) {
      throw Failure(kSubscriptOutOfRange);
    }
    // A negative sum is passed over like 0, and the record is read only for a conference that is
    // listed.
    if (tables.ConfMsgRead[c] > 0) {
      std::string record = conferences.ReadRecord(c);
      std::string name = LengthPrefixedText(record, kConferenceNameOffset, kConferenceNameLength);
      // The name is a view into this turn's local string, so a visitor that keeps it must copy it.
      visit(static_cast<int>(c), TrimBlanks(name));
    }
  }
}

void PrintPeriod(PrintTarget& target, const StatisticsPeriod& period) {
  PrintStatement(target,
                 {TabTo{17}, "Message Statistics from ", period.start, " to ", period.end, "."},
                 LineEnd::kJoined);
}

void PrintConferenceHeading(PrintTarget& target) {
  PrintStatement(target,
                 {TabTo{2}, "Msg Area", TabTo{17}, "Conference Name", TabTo{53}, "Msg Read",
                  TabTo{64}, "# Users"},
                 LineEnd::kJoined);
}

void PrintUserHeading(PrintTarget& target) {
  PrintStatement(target, {TabTo{19}, "Users Name", TabTo{48}, "Total Msg Read"}, LineEnd::kJoined);
}

void PrintConferenceRow(PrintTarget& target, int conference, std::string_view name,
                        const ConferenceTables& tables) {
  // Neither index is checked: `conference` must lie within ConfMsgRead, the shorter table, as
  // ForEachListedConference ensures.
  PrintStatement(target, {TabTo{3}, "#", std::int32_t{conference}, TabTo{12}, name, TabTo{54},
                          tables.ConfMsgRead[conference], TabTo{66}, tables.ConfUsers[conference]});
}

void PrintUserRow(PrintTarget& target, std::string_view user_name, std::int32_t total) {
  std::string formatted = FormatNumber(total, "##,###,###");
  PrintStatement(target, {TabTo{19}, user_name, TabTo{53}, std::string_view(formatted)});
}

}  // namespace zota
