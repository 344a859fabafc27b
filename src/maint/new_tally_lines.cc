/*
 * Turns a run's pointers into tally text, one user at a time, and marks where each user's text
 * stops.
 */
#include "maint/new_tally_lines.h"

#include "store/tally_line.h"

namespace zota {

void FormNewTallyLines(const std::vector<std::int32_t>& conferences, UserRun& run) {
  run.lines.clear();
  run.ends.clear();
  const auto users = static_cast<std::size_t>(run.users);
  // Conferences lie a whole read apart, not a run: with 4 users read, the second starts at element
  // 4.
  const auto stride = static_cast<std::size_t>(run.read->users);
  const std::int32_t* values = run.read->values.data() + run.offset;
  for (std::size_t u = 0; u < users; ++u) {
    for (std::size_t c = 0; c < conferences.size(); ++c) {
      const std::int32_t pointer = values[c * stride + u];
      if (pointer > 0) AppendNewTallyLine(run.lines, conferences[c], pointer, pointer);
    }
    run.ends.push_back(run.lines.size());
  }
}

}  // namespace zota
