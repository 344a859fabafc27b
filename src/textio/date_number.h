// Date numbers: days since 30 December 1899, the time of day as the fraction.
#ifndef ZOTA_TEXTIO_DATE_NUMBER_H_
#define ZOTA_TEXTIO_DATE_NUMBER_H_

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zota {

double DateNumber(const LocalTime& time);
// The date number of the clock's present moment, in whole seconds.
double CurrentDateNumber(Clock& clock);
// The patterns "mmm dd,yy" (Dec 21,95), "dd mmm yy" (21 Dec 95), "dd mmm yyyy" (21 Dec 1995) and
// "yyyy-mm-dd" (1995-12-21), from the whole part. Failure 5 for a day outside the years 100 to
// 9999.
std::string FormatDate(double date_number, std::string_view pattern);

}  // namespace zota

#endif  // ZOTA_TEXTIO_DATE_NUMBER_H_
