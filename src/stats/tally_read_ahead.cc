/*
 * Passes one listed file's bytes to the pool and records the outcome in its entry.
 */
#include "stats/tally_read_ahead.h"

#include <optional>

#include "store/tally_walk.h"

namespace zota {

void ReadAhead(RunContext& context, TallyParserPool& pool, ReadAheadTally& file) {
  try {
    std::optional<std::size_t> length = ReadListedTally(context, file.name, pool.NextBuffer());
    if (length) {
      pool.Submit(*length);
      // Set after Submit, so true means the pool was given this file.
      file.read = true;
    }
  } catch (...) {
    file.read_failure = std::current_exception();
  }
}

}  // namespace zota
