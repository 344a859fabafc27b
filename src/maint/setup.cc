#include "maint/setup.h"

namespace zota {

// Not built yet.
int SetupTallyFiles(RunContext&, const std::string&, const std::string&) { return 0; }

}  // namespace zota
