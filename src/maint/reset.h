// Reset (/R): a new counting period, every start pointer set to the current one.
#ifndef ZOTA_MAINT_RESET_H_
#define ZOTA_MAINT_RESET_H_

#include "context/run_context.h"

namespace zota {

int ResetTallyFiles(RunContext& context);

}  // namespace zota

#endif  // ZOTA_MAINT_RESET_H_
