// The ends of a counting period as the history keeps them: local time to the second.
#ifndef ZOTA_REPORT_PERIOD_TIME_H_
#define ZOTA_REPORT_PERIOD_TIME_H_

#include <string>

namespace zota {

// "YYYY-MM-DD HH:MM:SS" of a date number (days since 30 December 1899, the time of day as the
// fraction), rounded to the nearest second. Failure 5 for a day outside the years 100 to 9999.
std::string PeriodTime(double date_number);

}  // namespace zota

#endif  // ZOTA_REPORT_PERIOD_TIME_H_
