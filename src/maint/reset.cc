#include "maint/reset.h"

namespace zota {

// Not built yet.
int ResetTallyFiles(RunContext&) { return 0; }

}  // namespace zota
