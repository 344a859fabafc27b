#include "calls/log_on_snapshot.h"

namespace zota {

// Not built yet.
int TakeLogOnSnapshot(RunContext&, const std::string&) { return 0; }

}  // namespace zota
