// The history as one self-contained web page: a line chart in inline SVG of the top conferences
// and readers over the periods, their tables, and the leaders of all time; no script and no
// other file, readable on a phone and a desktop, and printable.
#ifndef ZOTA_REPORT_HISTORY_PAGE_H_
#define ZOTA_REPORT_HISTORY_PAGE_H_

#include <string>

#include "report/history_figures.h"

namespace zota {

// Each of the `top` conferences and readers over the periods is one line of its chart (a
// polyline of class "line" and a circle of class "point" per period, whose height above the
// axis is the period's figure over the chart's largest, times the chart's height) and one
// table row. Names in UTF-8, escaped.
std::string WriteHistoryPage(const History& history, int top);

}  // namespace zota

#endif  // ZOTA_REPORT_HISTORY_PAGE_H_
