// Setup's new tally lines, formed from a run of users' pointers on the run's workers while the
// run's thread reads the next users' pointers and writes the files of the users before.
#ifndef ZOTA_MAINT_NEW_TALLY_LINES_H_
#define ZOTA_MAINT_NEW_TALLY_LINES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

// The pointers of consecutive users in each conference of a block, read in one step from
// each last-read file: by conference, then by user, values[c * users + u].
struct PointerRead {
  std::int64_t users = 0;
  std::vector<std::int32_t> values;
};

// Consecutive users among those of a read, and, once formed, their new lines.
struct UserRun {
  std::int64_t first_user = 0;
  std::int64_t users = 0;
  std::shared_ptr<const PointerRead> read;
  std::int64_t offset = 0;  // where the run's first user is in the read
  // Every user's lines, one user after another; ends[u] is where user u's end.
  std::string lines;
  std::vector<std::size_t> ends;

  // The lines of user `first_user + u`: empty when none of the block's pointers is positive.
  std::string_view LinesOf(std::int64_t u) const {
    const std::size_t begin = u == 0 ? 0 : ends[static_cast<std::size_t>(u - 1)];
    return std::string_view(lines).substr(begin, ends[static_cast<std::size_t>(u)] - begin);
  }
};

// Forms a run's lines from its pointers, conferences in the order given.
void FormNewTallyLines(const std::vector<std::int32_t>& conferences, UserRun& run);

}  // namespace zota

#endif  // ZOTA_MAINT_NEW_TALLY_LINES_H_
