/*
 * Turns the figures into one indented JSON document ending in a newline. Both lists are built
 * first, then moved in as the table choice allows; board, period and totals are written whatever
 * the choice.
 */
#include "report/json_report.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "console/cp437.h"

namespace zota {

namespace {

using Json = nlohmann::ordered_json;

// A figure as a whole number: single-precision sums of whole numbers stay whole.
Json Figure(double figure) {
  // llround needs a result that fits 64 bits, whose limit is about 9.22e18; larger values, and
  // NaN, which fails the comparison, stay doubles.
  if (std::fabs(figure) < 9e18) return static_cast<std::int64_t>(std::llround(figure));
  return figure;
}

}  // namespace

std::string WriteJsonReport(const ReportFigures& figures, std::optional<ReportTable> table) {
  Json conferences = Json::array();
  for (const ConferenceFigure& c : figures.conferences) {
    conferences.push_back({{"number", c.number},
                           {"name", Utf8FromCp437(c.name)},
                           {"messages_read", Figure(c.messages_read)},
                           {"readers", Figure(c.readers)}});
  }
  Json users = Json::array();
  for (const UserFigure& u : figures.users) {
    users.push_back({{"number", u.number},
                     {"name", Utf8FromCp437(u.name)},
                     {"messages_read", u.messages_read}});
  }
  Json document = {
      {"board", Utf8FromCp437(figures.board_name)},
      {"period", {{"start", figures.period.start_iso}, {"end", figures.period.end_iso}}},
  };
  // An empty optional differs from both values, so it keeps both lists; kUsers drops conferences
  // and leaves users.
  if (table != ReportTable::kUsers) document["conferences"] = std::move(conferences);
  if (table != ReportTable::kConferences) document["users"] = std::move(users);
  document["totals"] = {{"messages_read", Figure(figures.total_messages_read)},
                        {"readers", figures.readers}};
  return document.dump(2) + "\n";
}

}  // namespace zota
