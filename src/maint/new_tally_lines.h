// Setup's new tally lines, formed on worker threads while the caller reads the board and writes
// the files: the caller reads the pointers of a run of users in every conference of a block,
// hands the run over, and takes the runs back, lines formed, in the order it gave them. Workers
// make no file calls.
#ifndef ZOTA_MAINT_NEW_TALLY_LINES_H_
#define ZOTA_MAINT_NEW_TALLY_LINES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/read_ahead_pool.h"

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

// Forms a run's lines from its pointers, conferences in the order given (on the calling thread).
void FormNewTallyLines(const std::vector<std::int32_t>& conferences, UserRun& run);

// The runs are filled in by the caller and their lines formed on the threads of a read-ahead
// pool (store/read_ahead_pool.h), with no file content of their own.
class NewTallyLinePool {
 public:
  // `threads` workers (0: the caller forms every run as it gives it), room for `window` runs
  // given and not yet taken back, the block's conference numbers.
  NewTallyLinePool(int threads, std::size_t window, std::vector<std::int32_t> conferences);

  bool Full() const { return pool_.Full(); }
  bool Empty() const { return pool_.Empty(); }

  // The room for the next run, to fill in its users and their read. Only when not Full.
  UserRun& Next() { return runs_[pool_.NextSlot()]; }
  // Gives the run filled in Next.
  void Submit() { pool_.Submit(0); }
  // The oldest run given and not taken back, its lines formed; valid until Release.
  const UserRun& Oldest() { return runs_[pool_.Oldest()]; }
  // Done with Oldest: its room takes another run.
  void Release() { pool_.Release(); }

 private:
  const std::vector<std::int32_t> conferences_;
  std::vector<UserRun> runs_;  // by slot; made before the pool's threads start
  ReadAheadPool pool_;
};

}  // namespace zota

#endif  // ZOTA_MAINT_NEW_TALLY_LINES_H_
