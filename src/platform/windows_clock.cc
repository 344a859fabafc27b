// The clock on Windows: the local time as the system keeps it, zone and summer time applied.
#include <windows.h>

#include "platform/clock.h"

namespace zota {

LocalTime SystemClock::Now() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  LocalTime result;
  result.year = local.wYear;
  result.month = local.wMonth;
  result.day = local.wDay;
  result.hour = local.wHour;
  result.minute = local.wMinute;
  result.second = local.wSecond > 59 ? 59 : local.wSecond;
  return result;
}

}  // namespace zota
