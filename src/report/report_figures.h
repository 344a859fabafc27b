// The figures of the counting period that every format of zota-report shows, gathered from the
// tally files, ZOTADATE and the board's files as the statistics read them.
#ifndef ZOTA_REPORT_REPORT_FIGURES_H_
#define ZOTA_REPORT_REPORT_FIGURES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "context/run_context.h"
#include "driver/configuration.h"
#include "report/report_options.h"

namespace zota {

struct ConferenceFigure {
  int number = 0;
  std::string name;  // CP437, blanks around it removed
  // The statistics' single-precision figures, so that each equals what `zota /C3` prints.
  float messages_read = 0;
  float readers = 0;
};

struct UserFigure {
  std::int32_t number = 0;
  std::string name;  // CP437, as stored
  std::int32_t messages_read = 0;
};

struct ReportPeriod {
  std::string start;  // "dd mmm yy", as the statistics show it
  std::string end;
  std::string start_iso;  // "yyyy-mm-dd"
  std::string end_iso;
  std::string start_long;  // "dd mmm yyyy", for the page
  std::string end_long;
};

struct ReportFigures {
  std::string board_name;  // ZOTA.CFG item 1, CP437
  ReportPeriod period;
  // Most read first, ties by number; at most the rows asked for.
  std::vector<ConferenceFigure> conferences;
  std::vector<UserFigure> users;
  // Messages read over every listed conference, not only the rows kept.
  double total_messages_read = 0;
  // Users with a total above 0.
  std::int32_t readers = 0;
};

// Reads every ZOTA*.DAT of the caller directory once, then ZOTADATE, SFMCONF.DAT and the names of
// the users kept from SFUSERS.DAT. Renames nothing and takes no lock. Listed are, as in the
// statistics, conferences 1 to the count of SFMCONF.DAT and users of 1 or more with a figure
// above 0; the excluded users' tally files are not read, and the excluded conferences count in
// no user's total. The failures are the statistics': 9 for a conference above 1,000, 6 for a
// number that does not fit (naming the tally file), 53 and 62 for ZOTADATE, 76 for a missing
// directory.
ReportFigures GatherReportFigures(RunContext& context, const Configuration& config,
                                  const ReportOptions& options);

// A figure in digits ("1234"), and with a comma between groups of three ("1,234"). Single
// precision sums of whole numbers are whole, so no fraction is lost.
std::string FigureDigits(double figure);
std::string GroupedFigure(double figure);

}  // namespace zota

#endif  // ZOTA_REPORT_REPORT_FIGURES_H_
