// The clock seam: local date and time in whole seconds.
#ifndef ZOTA_PLATFORM_CLOCK_H_
#define ZOTA_PLATFORM_CLOCK_H_

namespace zota {

struct LocalTime {
  int year = 2000;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
};

class SystemClock : public Clock {
 public:
  LocalTime Now() override;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_CLOCK_H_
