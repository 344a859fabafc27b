// The figures as one self-contained web page: tables and bar charts in inline SVG, no script and
// no other file, readable on a phone and a desktop, and printable.
#ifndef ZOTA_REPORT_HTML_PAGE_H_
#define ZOTA_REPORT_HTML_PAGE_H_

#include <string>
#include <string_view>

#include "report/report_figures.h"

namespace zota {

// Each kept conference and user is one bar (a rect of class "bar" whose height is its figure
// over the list's largest, times the chart's height) and one table row, both with its number.
// Names in UTF-8, escaped; the period's days with four-digit years.
std::string WriteHtmlPage(const ReportFigures& figures);

// Appends UTF-8 text with &, <, >, " and ' escaped for HTML.
void AppendHtmlEscaped(std::string& out, std::string_view text);
// A CP437 name in UTF-8, escaped for HTML.
std::string HtmlEscaped(std::string_view cp437_text);

}  // namespace zota

#endif  // ZOTA_REPORT_HTML_PAGE_H_
