// The walk over all tally files, and the restoring of leftover temporary names at its end.
#ifndef ZOTA_STORE_TALLY_WALK_H_
#define ZOTA_STORE_TALLY_WALK_H_

#include <string>
#include <vector>

#include "context/run_context.h"

namespace zota {

// The names of all ZOTA*.DAT in the caller directory, listed once, by user number.
std::vector<std::string> ListTallyFiles(RunContext& context);

// Gives every ZOTA*.TMP in the caller directory its .DAT name back (Failure 58 when a .DAT of
// that name exists).
void RestoreTemporaryNames(RunContext& context);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_WALK_H_
