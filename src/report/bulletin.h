// The bulletin for callers: the title, the most read conferences and the top readers with bars,
// in 79 columns, in CP437 with ANSI colours or in plain ASCII.
#ifndef ZOTA_REPORT_BULLETIN_H_
#define ZOTA_REPORT_BULLETIN_H_

#include <string>

#include "report/bulletin_style.h"
#include "report/report_figures.h"

namespace zota {

// One title row (the board's name and the period), then a heading row and the rows of each
// list: conferences (name, bar, messages read, readers), then readers (name, bar, messages
// read). Lines end with CR LF and hold at most 79 columns; with 10 rows per list, 23 rows. The
// ASCII form has no escape codes and only bytes 32 to 126 before each line end.
std::string WriteBulletin(const ReportFigures& figures, BulletinStyle style);

}  // namespace zota

#endif  // ZOTA_REPORT_BULLETIN_H_
