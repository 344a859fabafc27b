// zota-watch as a whole: start-up, the one catch-up of --once, and the watching loop that runs
// a catch-up after each settle time.
#ifndef ZOTA_WATCH_WATCHER_H_
#define ZOTA_WATCH_WATCHER_H_

#include <ostream>

#include "context/run_context.h"
#include "watch/directory_watch.h"
#include "watch/watch_options.h"

namespace zota {

// Runs in context.caller_directory. Lines about catch-ups go to `out`, failures and messages
// about the board to `err`. Returns the exit code: 0 when done (after SIGTERM or SIGINT when
// watching), 255 after a failure that ends it (no ZOTA.CFG, no ZOTADATE, a failed --once,
// the system refusing to watch at start). `calls` is the seam of the calls the system may
// refuse; null for the system's own.
int RunWatcher(RunContext& context, const WatchOptions& options, std::ostream& out,
               std::ostream& err, const WatchCalls* calls = nullptr);

}  // namespace zota

#endif  // ZOTA_WATCH_WATCHER_H_
