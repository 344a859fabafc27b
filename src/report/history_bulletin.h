// The history as a bulletin for callers: the top conferences and readers over the periods, each
// with a mark per period for its trend, and the leaders of all time, in 79 columns.
#ifndef ZOTA_REPORT_HISTORY_BULLETIN_H_
#define ZOTA_REPORT_HISTORY_BULLETIN_H_

#include <string>

#include "report/bulletin_style.h"
#include "report/history_figures.h"

namespace zota {

// A title row (the board's name and the periods' span), a row saying how to read the trends,
// the `top` conferences and the `top` readers over the periods shown (the last 48 at most) with
// their trends and messages read, then the leaders of all time side by side. 6 + 3 * top rows:
// 21 with the default 5. CR LF line ends; the ASCII form has no escape codes and only bytes 32
// to 126 before each line end. A trend mark is the period's figure against the row's largest:
// in ASCII one of " .:-=+*#", in ANSI a blank or one of CP437's shades and full block.
std::string WriteHistoryBulletin(const History& history, int top, BulletinStyle style);

}  // namespace zota

#endif  // ZOTA_REPORT_HISTORY_BULLETIN_H_
