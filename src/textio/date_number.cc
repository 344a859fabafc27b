/*
 * Converts calendar dates to day counts and back in integer arithmetic, and spells a day count as
 * text. DateNumber adds the time of day as a fraction; FormatDate drops it, then runs the reverse
 * conversion and walks the pattern. DaysFromCivil subtracts kDay0 and CivilFromDays adds it, so
 * the two stay inverses as long as they share it.
 */
#include "textio/date_number.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/failure.h"

namespace zota {

namespace {

constexpr double kSecondsPerDay = 86400;
// Day numbers of 1 January 100 and 31 December 9999: the days a date can be shown for.
constexpr double kFirstShownDay = -657434;
constexpr double kLastShownDay = 2958465;

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// Days since 1 March of year 0 in the proleptic Gregorian calendar, shifted so that day 0 is
// 30 December 1899 (eras of 400 years, years starting in March).
constexpr std::int64_t kDay0 = 693899;

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February become months 10 and 11 of the year before, which puts the leap day last
  // in its year.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // Days before the month, counting from March as 0: April gives (153 * 1 + 2) / 5 = 31.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - kDay0;
}

CivilDate CivilFromDays(std::int64_t days) {
  days += kDay0;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Takes leap days out before dividing, so the last day of an era, 146096, gives (146096 - 100 +
  // 4 - 1) / 365 = 399 and not 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return CivilDate{year_of_era + era * 400 + (month <= 2), month, day};
}

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

// Years 100 to 9999: the years a date can be shown for.
void AppendFourDigits(std::string& out, int value) {
  AppendTwoDigits(out, value / 100);
  AppendTwoDigits(out, value % 100);
}

}  // namespace

double DateNumber(const LocalTime& time) {
  const double day = static_cast<double>(DaysFromCivil(time.year, time.month, time.day));
  const int seconds = time.hour * 3600 + time.minute * 60 + time.second;
  return day + seconds / kSecondsPerDay;
}

double CurrentDateNumber(Clock& clock) { return DateNumber(clock.Now()); }

std::string FormatDate(double date_number, std::string_view pattern) {
  // -0.25 is 18:00 on 29 December 1899 and floors to -1; truncation would give day 0, the 30th.
  const double whole = std::floor(date_number);
  // Also refuses NaN.
  if (!(whole >= kFirstShownDay && whole <= kLastShownDay)) throw Failure(kIllegalFunctionCall);
  // The range check must come first: a double too large for the integer makes this cast undefined.
  const CivilDate date = CivilFromDays(static_cast<std::int64_t>(whole));
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const std::string_view rest = pattern.substr(i);
    // Longer codes are tried first: "mm" would also match the start of "mmm", and "yy" that of
    // "yyyy".
    if (rest.starts_with("mmm")) {
      out += kMonthNames[date.month - 1];
      i += 3;
    } else if (rest.starts_with("mm")) {
      AppendTwoDigits(out, date.month);
      i += 2;
    } else if (rest.starts_with("yyyy")) {
      AppendFourDigits(out, static_cast<int>(date.year));
      i += 4;
    } else if (rest.starts_with("dd")) {
      AppendTwoDigits(out, date.day);
      i += 2;
    } else if (rest.starts_with("yy")) {
      AppendTwoDigits(out, static_cast<int>(date.year % 100));
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

}  // namespace zota
