// A failure of zota-report with a line for the sysop after the failure line.
#ifndef ZOTA_REPORT_EXPLAINED_FAILURE_H_
#define ZOTA_REPORT_EXPLAINED_FAILURE_H_

#include <string>
#include <utility>

#include "platform/failure.h"

namespace zota {

// A failure with a line for the sysop after the failure line, where the code's text alone would
// not say what went wrong ("Bad file mode" for a file that is no database).
class ExplainedFailure : public Failure {
 public:
  ExplainedFailure(int code, std::string file, std::string explanation)
      : Failure(code, std::move(file)), explanation_(std::move(explanation)) {}
  const std::string& explanation() const { return explanation_; }

 private:
  std::string explanation_;
};

}  // namespace zota

#endif  // ZOTA_REPORT_EXPLAINED_FAILURE_H_
