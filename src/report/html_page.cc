#include "report/html_page.h"

#include <algorithm>
#include <cmath>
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
constexpr double kPlotTop = 20;    // room for the tallest bar's figure
constexpr double kBarShare = 0.7;  // of a bar's slot
// The labels' font size (the style's ".chart text"), and how much room their text takes in it:
// the widest digit of a common sans-serif font, a comma, and a line from ascent to descent, each
// rounded up so that a label never takes more than its box.
constexpr double kFontSize = 11;
constexpr double kDigitWidth = 0.65 * kFontSize;
constexpr double kCommaWidth = 0.35 * kFontSize;
constexpr double kAscent = 0.95 * kFontSize;
constexpr double kDescent = 0.25 * kFontSize;
// A digit's height, the thickness of a label turned upright.
constexpr double kDigitHeight = 0.75 * kFontSize;
// The least room between two labels, or a label and a bar.
constexpr double kLabelGap = 3;

constexpr std::string_view kStyle = R"(*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1d2330;background:#eef1f5}
main{max-width:56rem;margin:0 auto;padding:1rem}
header{background:#1f3a68;color:#fff;border-radius:.6rem;padding:1rem 1.25rem}
h1{margin:0;font-size:1.6rem;line-height:1.2;overflow-wrap:break-word}
header p{margin:.35rem 0 0}
section{background:#fff;border-radius:.6rem;padding:1rem 1.25rem;margin-top:1rem;box-shadow:0 1px 3px rgba(0,0,0,.12)}
h2{margin:0 0 .75rem;font-size:1.2rem}
.chart{display:block;width:100%;height:auto;max-height:20rem;margin:0 0 .75rem}
.chart .bar{fill:#3a7bd5}
#users .chart .bar{fill:#d9822b}
.chart text{font-size:11px;fill:#1d2330;text-anchor:middle}
.chart .number{fill:#5b6475}
.chart .turned{text-anchor:end}
.chart .axis{stroke:#c3c9d4;stroke-width:1}
table{width:100%;border-collapse:collapse}
th,td{padding:.35rem .5rem;border-bottom:1px solid #e1e5ec;text-align:left;vertical-align:top}
th{font-size:.85rem;color:#5b6475;font-weight:600}
.num{text-align:right;font-variant-numeric:tabular-nums}
th.num{white-space:nowrap}
td.num{white-space:nowrap}
td.name{width:100%;max-width:0;overflow-wrap:break-word}
.none{color:#5b6475;margin:0}
footer{margin:1rem 0;color:#5b6475;font-size:.85rem;text-align:center}
@media (max-width:30rem){main{padding:.5rem}header,section{padding:.75rem}
table{display:grid;grid-template-columns:auto minmax(0,1fr) auto auto}
#users table{grid-template-columns:auto minmax(0,1fr) auto}
thead,tbody,tr{display:contents}
th,td{padding:.3rem;border:0}
:is(th,td):nth-child(1){grid-column:1}
:is(th,td):nth-child(2){grid-column:2/-1;max-width:none;min-width:0}
:is(th,td):nth-child(3){grid-column:3}
:is(th,td):nth-child(4){grid-column:4}
:is(th,td):nth-child(-n+2){border-top:1px solid #e1e5ec;padding-bottom:0}
:is(th,td):nth-child(n+3){padding-top:0}
thead :is(th,td){border-top:0}}
@media print{body{background:#fff;color:#000}main{max-width:none;padding:0}header{background:none;color:#000;padding:0 0 .5rem;border-bottom:2px solid #000;border-radius:0}section{box-shadow:none;border:1px solid #999;break-inside:avoid}.chart .bar,#users .chart .bar{fill:#555}}
)";

// 36.3636 becomes "36.36". SVG needs a point as the decimal mark, which snprintf writes in the
// default C locale.
std::string Units(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// One bar of a chart, with what a table row says of it.
struct Bar {
  std::string number;  // the conference's or the user's
  std::string name;    // escaped UTF-8
  double figure;
};

// Where a label's text lies, in the chart's units.
struct Box {
  double left, right, top, bottom;

  bool Touches(const Box& other) const {
    return left < other.right + kLabelGap && other.left < right + kLabelGap &&
           top < other.bottom + kLabelGap && other.top < bottom + kLabelGap;
  }
};

// A label's width across: it holds digits and commas only.
double TextWidth(std::string_view text) {
  double width = 0;
  for (char c : text) width += c == ',' ? kCommaWidth : kDigitWidth;
  return width;
}

void AppendText(std::string& out, std::string_view css_class, double x, double y,
                std::string_view text, std::string_view attributes = "") {
  out += "<text class=\"";
  out += css_class;
  out += "\" x=\"" + Units(x) + "\" y=\"" + Units(y) + "\"";
  out += attributes;
  out += ">";
  out += text;
  out += "</text>\n";
}

// The bars' numbers below the axis: across when each fits its bar's slot; else upright, and on
// every few bars only where upright ones would touch. Returns where the axis lies, above them.
double AppendNumbers(std::string& out, const std::vector<Bar>& bars, double slot) {
  double widest = 0;
  for (const Bar& bar : bars) widest = std::max(widest, TextWidth(bar.number));
  if (widest + kLabelGap <= slot) {
    const double axis = kChartHeight - 2 * kLabelGap - kAscent - kDescent;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      AppendText(out, "number", slot * (static_cast<double>(i) + 0.5), axis + kLabelGap + kAscent,
                 bars[i].number);
    }
    return axis;
  }
  const double axis = kChartHeight - 2 * kLabelGap - widest;
  const auto step = static_cast<std::size_t>(std::ceil((kDigitHeight + kLabelGap) / slot));
  for (std::size_t i = 0; i < bars.size(); i += step) {
    // Each under its own bar: none at an edge too close for it.
    const double x = slot * (static_cast<double>(i) + 0.5);
    if (x < kDigitHeight / 2 || x > kChartWidth - kDigitHeight / 2) continue;
    const double y = axis + kLabelGap;
    // Turned a quarter left, the text reads upwards and ends at the axis; dy centres its digits
    // on the bar.
    AppendText(out, "number turned", x, y, bars[i].number,
               " transform=\"rotate(-90 " + Units(x) + " " + Units(y) + ")\" dy=\"0.37em\"");
  }
  return axis;
}

// The figures above the bars, the largest first: each clears every bar it spans, and one that
// would touch a figure already placed is left out (the table below has every figure).
void AppendFigures(std::string& out, const std::vector<Bar>& bars, double slot,
                   const std::vector<double>& tops) {
  std::vector<Box> placed;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const std::string figure = GroupedFigure(bars[i].figure);
    const double width = TextWidth(figure);
    const double x =
        std::clamp(slot * (static_cast<double>(i) + 0.5), width / 2, kChartWidth - width / 2);
    Box box{x - width / 2, x + width / 2, 0, 0};
    const auto first = static_cast<std::size_t>(std::max(0.0, (box.left - kLabelGap) / slot));
    const auto last =
        std::min(bars.size() - 1, static_cast<std::size_t>((box.right + kLabelGap) / slot));
    double highest = tops[i];
    for (std::size_t j = first; j <= last; ++j) highest = std::min(highest, tops[j]);
    box.bottom = highest - kLabelGap;
    box.top = box.bottom - kDescent - kAscent;
    if (box.top < 0) continue;
    if (std::any_of(placed.begin(), placed.end(), [&](const Box& b) { return b.Touches(box); })) {
      continue;
    }
    placed.push_back(box);
    AppendText(out, "figure", x, box.bottom - kDescent, figure);
  }
}

void AppendChart(std::string& out, std::string_view label, const std::vector<Bar>& bars) {
  const double largest = bars.front().figure;
  const double slot = kChartWidth / static_cast<double>(bars.size());
  out += "<svg class=\"chart\" viewBox=\"0 0 " + Units(kChartWidth) + " " + Units(kChartHeight) +
         "\" role=\"img\" aria-label=\"";
  out += label;
  out += "\">\n";
  std::string numbers;
  const double axis = AppendNumbers(numbers, bars, slot);
  out += "<line class=\"axis\" x1=\"0\" y1=\"" + Units(axis) + "\" x2=\"" + Units(kChartWidth) +
         "\" y2=\"" + Units(axis) + "\"/>\n";
  std::vector<double> tops;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double height = largest > 0 ? bars[i].figure / largest * (axis - kPlotTop) : 0;
    const double centre = slot * (static_cast<double>(i) + 0.5);
    tops.push_back(axis - height);
    out += "<rect class=\"bar\" x=\"" + Units(centre - slot * kBarShare / 2) + "\" y=\"" +
           Units(tops.back()) + "\" width=\"" + Units(slot * kBarShare) + "\" height=\"" +
           Units(height) + "\"><title>" + bars[i].name + ": " + GroupedFigure(bars[i].figure) +
           "</title></rect>\n";
  }
  AppendFigures(out, bars, slot, tops);
  out += numbers;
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

void AppendHtmlEscaped(std::string& out, std::string_view text) {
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

std::string HtmlEscaped(std::string_view cp437_text) {
  std::string out;
  AppendHtmlEscaped(out, Utf8FromCp437(cp437_text));
  return out;
}

std::string WriteHtmlPage(const ReportFigures& figures) {
  const std::string board = HtmlEscaped(figures.board_name);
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
         period.start_long + "</time> to <time datetime=\"" + period.end_iso + "\">" +
         period.end_long + "</time></p>\n";
  out += "<p><strong>" + GroupedFigure(figures.total_messages_read) +
         "</strong> messages read by <strong>" + GroupedFigure(figures.readers) +
         "</strong> readers</p>\n</header>\n";

  std::vector<Bar> bars;
  std::vector<std::vector<std::string>> rows;
  for (const ConferenceFigure& c : figures.conferences) {
    bars.push_back({std::to_string(c.number), HtmlEscaped(c.name), c.messages_read});
    rows.push_back({bars.back().number, bars.back().name, GroupedFigure(c.messages_read),
                    GroupedFigure(c.readers)});
  }
  AppendSection(out, "conferences", "Most read conferences", bars,
                {{"#", true}, {"Conference", false}, {"Messages read", true}, {"Readers", true}},
                rows);
  bars.clear();
  rows.clear();
  for (const UserFigure& u : figures.users) {
    bars.push_back(
        {std::to_string(u.number), HtmlEscaped(u.name), static_cast<double>(u.messages_read)});
    rows.push_back({bars.back().number, bars.back().name, GroupedFigure(u.messages_read)});
  }
  AppendSection(out, "users", "Top readers", bars,
                {{"#", true}, {"Reader", false}, {"Messages read", true}}, rows);

  out += "<footer>Made by zota-report, ";
  out += kTitleLine;
  out += "</footer>\n</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace zota
