// Setup's new tally lines, formed on worker threads while the caller reads the board and writes
// the files: the caller reads the pointers of a run of users in every conference of a block,
// hands the run over, and takes the runs back, lines formed, in the order it gave them. Workers
// make no file calls.
#ifndef ZOTA_MAINT_NEW_TALLY_LINES_H_
#define ZOTA_MAINT_NEW_TALLY_LINES_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zota {

// Consecutive users, their pointers and, once formed, their new lines.
struct UserRun {
  std::int64_t first_user = 0;
  std::int64_t users = 0;
  // By conference of the block, then by user: pointers[c * users + u].
  std::vector<std::int32_t> pointers;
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

class NewTallyLinePool {
 public:
  // `threads` workers (0: the caller forms every run as it takes it back), room for `window`
  // runs given and not yet taken back, the block's conference numbers.
  NewTallyLinePool(int threads, std::size_t window, std::vector<std::int32_t> conferences);
  ~NewTallyLinePool();
  NewTallyLinePool(const NewTallyLinePool&) = delete;
  NewTallyLinePool& operator=(const NewTallyLinePool&) = delete;

  bool Full() const { return given_ - taken_ == slots_.size(); }
  bool Empty() const { return given_ == taken_; }

  // The room for the next run, to fill in its users and pointers. Only when not Full.
  UserRun& Next();
  // Gives the run filled in Next.
  void Submit();
  // The oldest run given and not taken back, its lines formed; valid until Release.
  const UserRun& Oldest();
  // Done with Oldest: its room takes another run.
  void Release();

 private:
  struct Slot {
    UserRun run;
    bool formed = false;
  };

  void Work();

  const std::vector<std::int32_t> conferences_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable run_formed_;
  // Counted from the first run; guarded by mutex_ (given_ and taken_ are written by the caller
  // alone, so the caller reads them without it).
  std::size_t given_ = 0;
  std::size_t taken_ = 0;
  std::size_t next_to_form_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace zota

#endif  // ZOTA_MAINT_NEW_TALLY_LINES_H_
