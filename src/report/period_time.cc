#include "report/period_time.h"

#include <cmath>
#include <cstdio>

#include "textio/date_number.h"

namespace zota {

std::string PeriodTime(double date_number) {
  constexpr double kSecondsPerDay = 86400;
  double day = std::floor(date_number);
  double seconds = std::round((date_number - day) * kSecondsPerDay);
  // Half a second before midnight rounds into the next day.
  if (seconds >= kSecondsPerDay) {
    day += 1;
    seconds = 0;
  }
  // Refuses a day it cannot show (NaN too) before the seconds are taken as a number.
  std::string text = FormatDate(day, "yyyy-mm-dd");
  const int whole = static_cast<int>(seconds);
  char time[32];
  std::snprintf(time, sizeof time, " %02d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
  return text + time;
}

}  // namespace zota
