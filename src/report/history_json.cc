/*
 * Turns a gathered History into one JSON text: the periods keep their order, FirstRows cuts each
 * list to `top`, and names go from CP437 to UTF-8, which JSON text needs. The ordered Json type
 * keeps keys as they were inserted.
 */
#include "report/history_json.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "console/cp437.h"

namespace zota {

namespace {

using Json = nlohmann::ordered_json;

// A figure as a whole number: the history's figures are whole.
Json Figure(double figure) {
  // The bound stays below the int64 limit of about 9.22e18, past which llround has no defined
  // result; NaN fails the comparison too.
  if (std::fabs(figure) < 9e18) return static_cast<std::int64_t>(std::llround(figure));
  return figure;
}

}  // namespace

std::string WriteHistoryJson(const History& history, int top, std::optional<ReportTable> only) {
  Json periods = Json::array();
  for (const HistoryPeriod& period : history.periods) {
    Json conferences = Json::array();
    for (const HistoryRow& c : FirstRows(period.conferences, top)) {
      conferences.push_back({{"number", c.number},
                             {"name", Utf8FromCp437(c.name)},
                             {"messages_read", Figure(c.messages_read)},
                             {"readers", Figure(c.readers)}});
    }
    Json users = Json::array();
    for (const HistoryRow& u : FirstRows(period.users, top)) {
      users.push_back({{"number", u.number},
                       {"name", Utf8FromCp437(u.name)},
                       {"messages_read", Figure(u.messages_read)}});
    }
    Json entry = {{"start", period.start}, {"end", period.end}, {"running", period.running}};
    // An empty `only` differs from both kinds, so both lists are written.
    if (only != ReportTable::kUsers) entry["conferences"] = std::move(conferences);
    if (only != ReportTable::kConferences) entry["users"] = std::move(users);
    periods.push_back(std::move(entry));
  }
  Json document = {{"board", Utf8FromCp437(history.board_name)}, {"periods", std::move(periods)}};
  return document.dump(2) + "\n";
}

}  // namespace zota
