// One listed tally file read ahead into the parsing pool, for the passes over the store that
// take the files apart on the pool's threads and add them up in listing order.
#ifndef ZOTA_STATS_TALLY_READ_AHEAD_H_
#define ZOTA_STATS_TALLY_READ_AHEAD_H_

#include <cstddef>
#include <exception>
#include <string>

#include "context/run_context.h"
#include "stats/tally_parser_pool.h"

namespace zota {

// A listed tally file on its way: read (or gone, or failing to be read), not yet added.
struct ReadAheadTally {
  std::string name;
  bool read = false;
  std::exception_ptr read_failure;
};

// Reads `file` into the pool's next buffer and gives it to the pool. A file gone since the
// listing stays unread; a failure is kept in `read_failure`, to be raised when the pass comes to
// that file, so the files before it are added first. The pool must not be Full.
void ReadAhead(RunContext& context, TallyParserPool& pool, ReadAheadTally& file);

}  // namespace zota

#endif  // ZOTA_STATS_TALLY_READ_AHEAD_H_
