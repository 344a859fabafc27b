// What a run says when a signal ends it part-way through work a second run must finish.
#ifndef ZOTA_CONSOLE_INTERRUPT_NOTICE_H_
#define ZOTA_CONSOLE_INTERRUPT_NOTICE_H_

#include <string_view>

namespace zota {

class InterruptNotice {
 public:
  virtual ~InterruptNotice() = default;
  // From now on SIGINT, SIGTERM or SIGHUP restores the terminal, shows `line` (on standard
  // error too when standard output is no terminal) and ends the run with exit code 255.
  virtual void Arm(std::string_view line) = 0;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_INTERRUPT_NOTICE_H_
