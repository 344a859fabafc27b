#include <time.h>

#include "platform/clock.h"

namespace zota {

LocalTime SystemClock::Now() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  LocalTime result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  // A leap second (60) would give a time of day past the day's end.
  result.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return result;
}

}  // namespace zota
