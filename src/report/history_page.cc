/*
 * Builds the page as one string, appended in document order: style, header, two trend sections,
 * all-time leaders and footer. AppendTrends hands the same rows in the same order to AppendChart
 * and AppendTable, which ties a line's colour to its table row through Series. Names pass through
 * HtmlEscaped before they reach AppendTable, which writes them as they come. The steps share
 * nothing but `out`, so the calls must follow the order of the page.
 */
#include "report/history_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/title_line.h"
#include "report/html_page.h"
#include "report/report_figures.h"

namespace zota {

namespace {

// The chart's own units; the page scales it to its width.
constexpr double kChartWidth = 400;
constexpr double kChartHeight = 210;
constexpr double kPlotLeft = 6;
constexpr double kPlotRight = 394;
constexpr double kPlotTop = 10;
constexpr double kPlotBottom = 186;  // the periods' dates go below
// 176 units: the chart's largest figure touches y 10, and 0 lies on the axis at 186.
constexpr double kPlotHeight = kPlotBottom - kPlotTop;
constexpr double kLabelCharWidth = 6;  // of the 10-unit font, a little generous
constexpr double kLabelGap = 8;
// Must equal the number of .s1 to .s10 rules in kStyle; a larger value would give some lines a
// class without a colour.
constexpr std::size_t kSeries = 10;  // colours; more lines take them again

// The series classes set stroke and fill for lines, points and keys alike. ".chart .line" has two
// classes and so outranks their fill, which keeps a polyline from being filled as a shape, and
// "svg.key" outranks their stroke, so a key is a plain square. The fixed table layout makes the
// browser keep AppendTable's column widths.
constexpr std::string_view kStyle = R"(*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1d2330;background:#eef1f5}
main{max-width:56rem;margin:0 auto;padding:1rem}
header{background:#1f3a68;color:#fff;border-radius:.6rem;padding:1rem 1.25rem}
h1{margin:0;font-size:1.6rem;line-height:1.2;overflow-wrap:break-word}
header p{margin:.35rem 0 0}
section{background:#fff;border-radius:.6rem;padding:1rem 1.25rem;margin-top:1rem;box-shadow:0 1px 3px rgba(0,0,0,.12)}
h2{margin:0 0 .75rem;font-size:1.2rem}
h3{margin:1rem 0 .5rem;font-size:1rem}
.chart{display:block;width:100%;height:auto;max-height:22rem;margin:0 0 .75rem}
.chart text{font-size:10px;fill:#5b6475;text-anchor:middle}
.chart .axis{stroke:#c3c9d4;stroke-width:1}
.chart .line{fill:none;stroke-width:2;stroke-linejoin:round}
.s1{stroke:#3a7bd5;fill:#3a7bd5}.s2{stroke:#d9822b;fill:#d9822b}.s3{stroke:#2e9e5b;fill:#2e9e5b}.s4{stroke:#c0392b;fill:#c0392b}.s5{stroke:#8e44ad;fill:#8e44ad}
.s6{stroke:#16a0a8;fill:#16a0a8}.s7{stroke:#b8860b;fill:#b8860b}.s8{stroke:#5d6d7e;fill:#5d6d7e}.s9{stroke:#d35d9b;fill:#d35d9b}.s10{stroke:#1f3a68;fill:#1f3a68}
.key{display:inline-block;width:.75em;height:.75em;border-radius:2px;margin-right:.4em;vertical-align:baseline}
svg.key{stroke:none}
table{width:100%;border-collapse:collapse;table-layout:fixed}
th,td{padding:.35rem .5rem;border-bottom:1px solid #e1e5ec;text-align:left;vertical-align:top}
th{font-size:.85rem;color:#5b6475;font-weight:600}
.num{text-align:right;font-variant-numeric:tabular-nums}
td.num{white-space:nowrap}
td.name{overflow-wrap:break-word}
.none{color:#5b6475;margin:0}
footer{margin:1rem 0;color:#5b6475;font-size:.85rem;text-align:center}
@media (max-width:30rem){main{padding:.5rem}header,section{padding:.75rem}th,td{padding:.3rem}}
@media print{body{background:#fff;color:#000}main{max-width:none;padding:0}header{background:none;color:#000;padding:0 0 .5rem;border-bottom:2px solid #000;border-radius:0}section{box-shadow:none;border:1px solid #999;break-inside:avoid}}
)";

std::string Units(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The date part of "YYYY-MM-DD HH:MM:SS"; a shorter or empty text comes back as it is, without an
// exception.
std::string Day(const std::string& period_time) { return period_time.substr(0, 10); }

// `i` counts from 0: 0 gives s1, 9 gives s10 and 10 gives s1 again.
std::string Series(std::size_t i) { return "s" + std::to_string(i % kSeries + 1); }

// The line chart: a line per row, a point per period, the periods' start days below where they
// fit (the last, the latest, always).
void AppendChart(std::string& out, std::string_view label, const History& history,
                 const std::vector<TrendRow>& rows) {
  // One scale serves all rows, so that the lines can be compared. Each row needs at least one
  // figure, since the result of max_element is dereferenced at once.
  double largest = 0;
  for (const TrendRow& row : rows) {
    largest = std::max(largest, *std::max_element(row.figures.begin(), row.figures.end()));
  }
  const std::size_t periods = history.periods.size();
  // Points sit in the middle of equal slots: with 3 periods a slot is 388 / 3 = 129.33 units wide
  // and the points are at 70.67, 200 and 329.33. There must be at least one period to divide by.
  const double slot = (kPlotRight - kPlotLeft) / static_cast<double>(periods);
  auto x = [&](std::size_t p) { return kPlotLeft + slot * (static_cast<double>(p) + 0.5); };
  auto y = [&](double figure) {
    // In SVG y grows downwards, so the height is taken off the axis: 20 of a largest 40 gives 186
    // - 88 = 98. The test of `largest` avoids 0 / 0, and a figure below 0 lies on the axis.
    return kPlotBottom - (largest > 0 ? std::max(figure, 0.0) / largest * kPlotHeight : 0);
  };
  out += "<svg class=\"chart\" viewBox=\"0 0 " + Units(kChartWidth) + " " + Units(kChartHeight) +
         "\" role=\"img\" aria-label=\"";
  out += label;
  out += "\">\n<line class=\"axis\" x1=\"0\" y1=\"" + Units(kPlotBottom) + "\" x2=\"" +
         Units(kChartWidth) + "\" y2=\"" + Units(kPlotBottom) + "\"/>\n";
  const double label_width = 10 * kLabelCharWidth + kLabelGap;
  // A date needs 68 units. With 10 periods a slot is 38.8 units, 68 / 38.8 rounds up to 2, and
  // every second date is shown.
  const auto step = static_cast<std::size_t>(std::max(1.0, std::ceil(label_width / slot)));
  for (std::size_t p = 0; p < periods; ++p) {
    // Counting back from the last period gives it a label whatever the step: of 10 periods at step
    // 2, indexes 9, 7, 5, 3 and 1 are labelled.
    if ((periods - 1 - p) % step != 0) continue;
    out += "<text x=\"" + Units(x(p)) + "\" y=\"" + Units(kPlotBottom + 16) + "\">" +
           Day(history.periods[p].start) + "</text>\n";
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TrendRow& row = rows[i];
    const std::string name = HtmlEscaped(row.name);
    out += "<polyline class=\"line " + Series(i) + "\" points=\"";
    for (std::size_t p = 0; p < periods; ++p) {
      if (p > 0) out += ' ';
      out += Units(x(p)) + "," + Units(y(row.figures[p]));
    }
    out += "\"/>\n";
    // The circles come after their own line and so are painted over it. They also make a single
    // period visible, where a polyline of one point draws nothing. The title inside is the
    // browser's tooltip with the exact figure.
    for (std::size_t p = 0; p < periods; ++p) {
      out += "<circle class=\"point " + Series(i) + "\" cx=\"" + Units(x(p)) + "\" cy=\"" +
             Units(y(row.figures[p])) + "\" r=\"3\"><title>" + name + ", " +
             Day(history.periods[p].start) + ": " + GroupedFigure(row.figures[p]) +
             "</title></circle>\n";
    }
  }
  out += "</svg>\n";
}

struct TableRow {
  std::int64_t number;
  std::string name;  // escaped UTF-8
  double figure;
};

// A table with columns as wide as their widest figure, so that only the names break, and only
// at blanks where a blank will do.
void AppendTable(std::string& out, std::string_view name_heading, std::string_view figure_heading,
                 const std::vector<TableRow>& rows, bool keyed) {
  std::size_t number_width = 1;
  std::size_t figure_width = 11;  // "Messages read" in the headings' smaller font
  for (const TableRow& row : rows) {
    number_width = std::max(number_width, std::to_string(row.number).size());
    figure_width = std::max(figure_width, GroupedFigure(row.figure).size());
  }
  // "ch" is the width of the digit 0, which suits the tabular figures; the 1.25rem covers the
  // cell's two side paddings of .5rem with .25rem to spare.
  auto column = [](std::size_t characters) {
    return "<col style=\"width:calc(" + std::to_string(characters) + "ch + 1.25rem)\">";
  };
  out += "<table>\n<colgroup>" + column(number_width) + "<col>" + column(figure_width) +
         "</colgroup>\n<thead><tr><th class=\"num\">#</th><th>";
  out += name_heading;
  out += "</th><th class=\"num\">";
  out += figure_heading;
  out += "</th></tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out += "<tr><td class=\"num\">" + std::to_string(rows[i].number) + "</td><td class=\"name\">";
    // The key takes its colour from the row's index, so keyed rows must be in the chart's order.
    if (keyed) {
      out += "<svg class=\"key " + Series(i) +
             "\" viewBox=\"0 0 1 1\" aria-hidden=\"true\"><rect width=\"1\" height=\"1\"/></svg>";
    }
    out +=
        rows[i].name + "</td><td class=\"num\">" + GroupedFigure(rows[i].figure) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void AppendTrends(std::string& out, std::string_view id, std::string_view heading,
                  std::string_view name_heading, const History& history,
                  const std::vector<TrendRow>& rows) {
  out += "<section id=\"";
  out += id;
  out += "\">\n<h2>";
  out += heading;
  out += "</h2>\n";
  if (rows.empty()) {
    out += "<p class=\"none\">No messages were read in these periods.</p>\n";
  } else {
    AppendChart(out, heading, history, rows);
    std::vector<TableRow> table;
    table.reserve(rows.size());
    // The total is over the periods shown, unlike the figures of the all-time section.
    for (const TrendRow& row : rows)
      table.push_back({row.number, HtmlEscaped(row.name), row.total});
    AppendTable(out, name_heading, "Messages read", table, true);
  }
  out += "</section>\n";
}

void AppendAllTime(std::string& out, const History& history, int top) {
  out += "<section id=\"all-time\">\n<h2>All-time leaders</h2>\n";
  // The section is closed here, since the return skips the common ending.
  if (history.all_time_periods == 0) {
    out += "<p class=\"none\">No period archived yet.</p>\n</section>\n";
    return;
  }
  out += "<p>" + std::to_string(history.all_time_periods) +
         (history.all_time_periods == 1 ? " period" : " periods") + " since <time datetime=\"" +
         Day(history.all_time_start) + "\">" + Day(history.all_time_start) + "</time></p>\n";
  for (ReportTable kind : {ReportTable::kConferences, ReportTable::kUsers}) {
    const bool conferences = kind == ReportTable::kConferences;
    out += conferences ? "<h3>Conferences</h3>\n" : "<h3>Readers</h3>\n";
    std::vector<TableRow> table;
    // The list is in order already, so cutting it from the front gives the leaders.
    for (const HistoryRow& row : FirstRows(history.AllTime(kind), top)) {
      table.push_back({row.number, HtmlEscaped(row.name), row.messages_read});
    }
    if (table.empty()) {
      out += "<p class=\"none\">No messages were read.</p>\n";
    } else {
      AppendTable(out, conferences ? "Conference" : "Reader", "Messages read", table, false);
    }
  }
  out += "</section>\n";
}

}  // namespace

std::string WriteHistoryPage(const History& history, int top) {
  const std::string board = HtmlEscaped(history.board_name);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += board.empty() ? "Message history" : board + ": message history";
  out += "</title>\n<style>\n";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<main>\n<header>\n<h1>";
  out += board.empty() ? "Message history" : board;
  out += "</h1>\n";
  // front() and back() need at least one period. The dates run from the first start to the last
  // end, which for a running period is the present time.
  if (history.periods.empty()) {
    out += "<p>Message history: no period archived yet.</p>\n";
  } else {
    const std::string first = Day(history.periods.front().start);
    const std::string last = Day(history.periods.back().end);
    const std::size_t n = history.periods.size();
    out += "<p>Message history from <time datetime=\"" + first + "\">" + first +
           "</time> to <time datetime=\"" + last + "\">" + last + "</time>: " + std::to_string(n) +
           (n == 1 ? " period" : " periods") +
           (history.periods.back().running ? ", the last still running" : "") + "</p>\n";
  }
  out += "</header>\n";
  AppendTrends(out, "conferences", "Most read conferences over the periods", "Conference", history,
               TopOverThePeriods(history, ReportTable::kConferences, top));
  AppendTrends(out, "users", "Top readers over the periods", "Reader", history,
               TopOverThePeriods(history, ReportTable::kUsers, top));
  AppendAllTime(out, history, top);
  out += "<footer>Made by zota-report, ";
  out += kTitleLine;
  out += "</footer>\n</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace zota
