// The pass of a read-only walk over the tally files: each listed file read on the run's thread
// in the order of the listing, its content worked on by the run's workers, and what came of it
// handed back in the order of the listing again.
#ifndef ZOTA_STORE_LISTED_TALLIES_H_
#define ZOTA_STORE_LISTED_TALLIES_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/run_context.h"
#include "platform/ordered_pipeline.h"
#include "store/tally_walk.h"

namespace zota {

// One listed tally file on its way, with what the pass makes of it.
template <typename Result>
struct ListedTally {
  std::string name;  // as listed (ZOTA7.DAT)
  // The room the file is read into, kept from file to file, so that reading allocates nothing
  // once the rooms have grown.
  std::string buffer;
  std::size_t length = 0;
  Result result;

  std::string_view content() const { return std::string_view(buffer.data(), length); }
};

template <typename Result>
struct ListedTallySteps {
  // On the run's thread before the file is read, with its name set: false passes over it (may
  // be empty: every file is read).
  std::function<bool(ListedTally<Result>&)> take;
  // On a worker: the result from the content.
  std::function<void(ListedTally<Result>&)> work;
  // On the run's thread, file after file in the order of the listing.
  std::function<void(ListedTally<Result>&)> add;
  // In the turn of a file that cannot be read, before its failure is raised (may be empty).
  std::function<void(ListedTally<Result>&)> before_failure;
};

// Passes each of the tally files `names` (as ListTallyFiles lists them) through the steps. A
// file gone since the listing is passed over (ReadListedTally). A failure to read a file, or one
// raised by take or work, is raised in that file's turn, once the files before it are added; no
// file after it is read.
template <typename Result>
void ForEachListedTally(RunContext& context, std::vector<std::string> names,
                        const ListedTallySteps<Result>& steps) {
  std::size_t next = 0;
  PipelineSteps<ListedTally<Result>> pipeline;
  pipeline.fill = [&](ListedTally<Result>& file) {
    while (next < names.size()) {
      file.name = std::move(names[next++]);
      if (steps.take && !steps.take(file)) continue;
      const std::optional<std::size_t> length = ReadListedTally(context, file.name, file.buffer);
      if (!length) continue;
      file.length = *length;
      return true;
    }
    return false;
  };
  pipeline.work = steps.work;
  pipeline.finish = steps.add;
  pipeline.before_failure = steps.before_failure;
  RunInOrder(context.threads, context.threads.workers(), pipeline);
}

// The same over the ZOTA*.DAT of the caller directory, listed once (ListTallyFiles).
template <typename Result>
void ForEachListedTally(RunContext& context, const ListedTallySteps<Result>& steps) {
  ForEachListedTally(context, ListTallyFiles(context), steps);
}

}  // namespace zota

#endif  // ZOTA_STORE_LISTED_TALLIES_H_
