// A clock that always tells the same moment, for tests.
#ifndef ZOTA_TESTING_FIXED_CLOCK_H_
#define ZOTA_TESTING_FIXED_CLOCK_H_

#include "platform/clock.h"

namespace zota {

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime now) : now_(now) {}
  LocalTime Now() override { return now_; }
  void Set(LocalTime now) { now_ = now; }

 private:
  LocalTime now_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_FIXED_CLOCK_H_
