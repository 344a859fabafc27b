/*
 * Writes the page front to back into one string: head and style, the totals, then a section for
 * each list. WriteHtmlPage walks a list once to build the chart's bars and the table's rows side
 * by side; AppendSection turns both into markup or, for an empty list, writes one sentence. Names
 * are escaped once, where they enter; the chart, table and section functions paste what they get
 * as it stands. Lists must come largest first, as the first bar sets the chart's scale.
 */
#include "report/html_page.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/title_line.h"

namespace zota {

namespace {

// The chart's own units; the page scales it to its width.
constexpr double kChartWidth = 400;
constexpr double kChartHeight = 200;
constexpr double kPlotTop = 20;      // room for the figures above the bars
constexpr double kPlotBottom = 178;  // the ranks go below
// Y grows downwards in SVG, so the bottom is the larger number: 178 - 20 leaves 158 units for the
// tallest bar.
constexpr double kPlotHeight = kPlotBottom - kPlotTop;
constexpr double kBarShare = 0.7;  // of a bar's slot
// An estimate, used to judge whether a label fits its slot.
constexpr double kLabelCharWidth = 7;

// The classes and the id `users` must match those written by the functions below. The raw string
// ends at the first closing parenthesis followed by a double quote, so the style cannot hold that
// pair.
constexpr std::string_view kStyle = R"(*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1d2330;background:#eef1f5}
main{max-width:56rem;margin:0 auto;padding:1rem}
header{background:#1f3a68;color:#fff;border-radius:.6rem;padding:1rem 1.25rem}
h1{margin:0;font-size:1.6rem;line-height:1.2;overflow-wrap:anywhere}
header p{margin:.35rem 0 0}
section{background:#fff;border-radius:.6rem;padding:1rem 1.25rem;margin-top:1rem;box-shadow:0 1px 3px rgba(0,0,0,.12)}
h2{margin:0 0 .75rem;font-size:1.2rem}
.chart{display:block;width:100%;height:auto;max-height:20rem;margin:0 0 .75rem}
.chart .bar{fill:#3a7bd5}
#users .chart .bar{fill:#d9822b}
.chart text{font-size:11px;fill:#1d2330;text-anchor:middle}
.chart .rank{fill:#5b6475}
.chart .axis{stroke:#c3c9d4;stroke-width:1}
table{width:100%;border-collapse:collapse}
th,td{padding:.35rem .5rem;border-bottom:1px solid #e1e5ec;text-align:left;vertical-align:top}
th{font-size:.85rem;color:#5b6475;font-weight:600}
.num{text-align:right;font-variant-numeric:tabular-nums}
td.num{white-space:nowrap}
td.name{width:100%;overflow-wrap:anywhere}
.none{color:#5b6475;margin:0}
footer{margin:1rem 0;color:#5b6475;font-size:.85rem;text-align:center}
@media (max-width:30rem){main{padding:.5rem}header,section{padding:.75rem}th,td{padding:.3rem}}
@media print{body{background:#fff;color:#000}main{max-width:none;padding:0}header{background:none;color:#000;padding:0 0 .5rem;border-bottom:2px solid #000;border-radius:0}section{box-shadow:none;border:1px solid #999;break-inside:avoid}.chart .bar,#users .chart .bar{fill:#555}}
)";

// Both quote signs are escaped too, so the result can stand in an attribute as well as in text.
// Going byte by byte suits UTF-8: the bytes of a multi-byte character are 128 or above and match
// no case here.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

// The result must not be escaped again: the ampersands written here would be escaped in turn.
std::string Escaped(std::string_view cp437_text) {
  std::string out;
  AppendEscaped(out, Utf8FromCp437(cp437_text));
  return out;
}

// 36.3636 becomes "36.36". SVG needs a point as the decimal mark, which snprintf writes in the
// default C locale.
std::string Units(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// One bar of a chart, with what a table row says of it.
struct Bar {
  std::string name;  // escaped UTF-8
  double figure;
};

// `bars` must not be empty, since the first is read and the slot width divides by their number;
// AppendSection sees to that.
void AppendChart(std::string& out, std::string_view label, const std::vector<Bar>& bars) {
  const double largest = bars.front().figure;
  // Ten bars get 40 units each: they are 28 wide, the first centred at 20 and starting at 6.
  const double slot = kChartWidth / static_cast<double>(bars.size());
  out += "<svg class=\"chart\" viewBox=\"0 0 " + Units(kChartWidth) + " " + Units(kChartHeight) +
         "\" role=\"img\" aria-label=\"";
  out += label;
  out += "\">\n";
  out += "<line class=\"axis\" x1=\"0\" y1=\"" + Units(kPlotBottom) + "\" x2=\"" +
         Units(kChartWidth) + "\" y2=\"" + Units(kPlotBottom) + "\"/>\n";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double height = largest > 0 ? bars[i].figure / largest * kPlotHeight : 0;
    const double centre = slot * (static_cast<double>(i) + 0.5);
    const std::string figure = GroupedFigure(bars[i].figure);
    // SVG places a rect by its top edge, hence the bottom less the height: half the largest figure
    // gives a height of 79 and a top at 99.
    out += "<rect class=\"bar\" x=\"" + Units(centre - slot * kBarShare / 2) + "\" y=\"" +
           Units(kPlotBottom - height) + "\" width=\"" + Units(slot * kBarShare) + "\" height=\"" +
           Units(height) + "\"><title>" + bars[i].name + ": " + figure + "</title></rect>\n";
    // Labels only where they fit their slot; the table below has every figure.
    if (static_cast<double>(figure.size()) * kLabelCharWidth <= slot) {
      // In a slot of 40, five characters take 35 and fit; six take 42 and are left out. Over the
      // tallest bar the label sits at 14, still inside the chart.
      out += "<text x=\"" + Units(centre) + "\" y=\"" + Units(kPlotBottom - height - 6) + "\">" +
             figure + "</text>\n";
    }
    // Counts from 1 as the table's "#" column does, which ties a bar to its row. With 29 bars a
    // slot is 13.8 wide, so ranks from 10 on, needing 14, are left out while 1 to 9 stay.
    const std::string rank = std::to_string(i + 1);
    if (static_cast<double>(rank.size()) * kLabelCharWidth <= slot) {
      out += "<text class=\"rank\" x=\"" + Units(centre) + "\" y=\"" + Units(kPlotBottom + 16) +
             "\">" + rank + "</text>\n";
    }
  }
  out += "</svg>\n";
}

// `number` picks the cell's class: figures are right-aligned and do not wrap, while a name takes
// the width left over and may break anywhere.
struct Column {
  std::string_view heading;
  bool number;
};

void AppendTable(std::string& out, const std::vector<Column>& columns,
                 const std::vector<std::vector<std::string>>& rows) {
  out += "<table>\n<thead><tr>";
  for (const Column& column : columns) {
    out += column.number ? "<th class=\"num\">" : "<th>";
    out += column.heading;
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const std::vector<std::string>& row : rows) {
    out += "<tr>";
    // Goes by the columns, so a row needs at least that many cells: `row[i]` has no bounds check.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      out += columns[i].number ? "<td class=\"num\">" : "<td class=\"name\">";
      out += row[i];
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

// `bars` and `rows` must describe the same entries in the same order; `bars` alone decides whether
// the list is empty. `id` also sets the bar colour, through `#users` in the style.
void AppendSection(std::string& out, std::string_view id, std::string_view heading,
                   const std::vector<Bar>& bars, const std::vector<Column>& columns,
                   const std::vector<std::vector<std::string>>& rows) {
  out += "<section id=\"";
  out += id;
  out += "\">\n<h2>";
  out += heading;
  out += "</h2>\n";
  if (bars.empty()) {
    out += "<p class=\"none\">No messages were read in this period.</p>\n";
  } else {
    AppendChart(out, heading, bars);
    AppendTable(out, columns, rows);
  }
  out += "</section>\n";
}

}  // namespace

std::string WriteHtmlPage(const ReportFigures& figures) {
  const std::string board = Escaped(figures.board_name);
  const ReportPeriod& period = figures.period;
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += board.empty() ? "Message statistics" : board + ": message statistics";
  out += "</title>\n<style>\n";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<main>\n<header>\n<h1>";
  out += board.empty() ? "Message statistics" : board;
  out += "</h1>\n<p>Message statistics from <time datetime=\"" + period.start_iso + "\">" +
         period.start + "</time> to <time datetime=\"" + period.end_iso + "\">" + period.end +
         "</time></p>\n";
  out += "<p><strong>" + GroupedFigure(figures.total_messages_read) +
         "</strong> messages read by <strong>" + GroupedFigure(figures.readers) +
         "</strong> readers</p>\n</header>\n";

  std::vector<Bar> bars;
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < figures.conferences.size(); ++i) {
    const ConferenceFigure& c = figures.conferences[i];
    // The bar goes first: the row below copies its escaped name through `bars.back()`.
    bars.push_back({Escaped(c.name), c.messages_read});
    rows.push_back({std::to_string(i + 1), bars.back().name, GroupedFigure(c.messages_read),
                    GroupedFigure(c.readers)});
  }
  AppendSection(out, "conferences", "Most read conferences", bars,
                {{"#", true}, {"Conference", false}, {"Messages read", true}, {"Readers", true}},
                rows);
  // Both vectors serve again for the users; left filled, they would repeat the conferences in the
  // second section.
  bars.clear();
  rows.clear();
  for (std::size_t i = 0; i < figures.users.size(); ++i) {
    const UserFigure& u = figures.users[i];
    bars.push_back({Escaped(u.name), static_cast<double>(u.messages_read)});
    rows.push_back({std::to_string(i + 1), bars.back().name, GroupedFigure(u.messages_read)});
  }
  AppendSection(out, "users", "Top readers", bars,
                {{"#", true}, {"Reader", false}, {"Messages read", true}}, rows);

  out += "<footer>Made by zota-report, ";
  // Pasted unescaped, so the title line must hold no markup characters.
  out += kTitleLine;
  out += "</footer>\n</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace zota
