// Threads that work on files' contents while the caller reads the next files, handing each
// file back in the order the files were given, so that the caller goes on with them (adds
// them up, writes what came of them) in that order, and every file call stays on the caller's
// thread in the same order whatever the threads do.
#ifndef ZOTA_STORE_READ_AHEAD_POOL_H_
#define ZOTA_STORE_READ_AHEAD_POOL_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zota {

// The caller reads each file straight into the room the pool gives it (NextBuffer), which is
// kept from file to file, so reading allocates nothing once the rooms have grown. Workers take
// files as they are given without a lock; they sleep only when they have found nothing to do
// for a while, and the caller wakes them only then, so that a steady run makes next to no
// system calls for the hand-over. A caller waiting for the oldest file works on the next file
// no worker has taken meanwhile.
//
// The work is done on slots: a file given goes into slot NextSlot(), and the work is told that
// slot, so that what comes of it is kept by the pool's owner in a table of slot_count() entries
// (made before the pool, so that it outlives the threads).
class ReadAheadPool {
 public:
  // Works on the content of the file in `slot`; on a worker, or on the caller.
  using Work = std::function<void(std::size_t slot, std::string_view content)>;

  // `threads` workers (0: every file is worked on by the caller, as it is given) and room for
  // `window` files given and not yet taken back.
  ReadAheadPool(int threads, std::size_t window, Work work);
  ~ReadAheadPool();
  ReadAheadPool(const ReadAheadPool&) = delete;
  ReadAheadPool& operator=(const ReadAheadPool&) = delete;

  std::size_t slot_count() const { return slot_count_; }
  // True when no further file can be given before the oldest is taken back.
  bool Full() const { return given_.load(std::memory_order_relaxed) - taken_ == slot_count_; }
  bool Empty() const { return given_.load(std::memory_order_relaxed) == taken_; }

  // The slot of the next file given; what the work needs besides the content is put in the
  // owner's table there before Submit. Only when not Full.
  std::size_t NextSlot() const { return given_.load(std::memory_order_relaxed) % slot_count_; }
  // The room for the next file's content, to read it into. Only when not Full.
  std::string& NextBuffer() { return slots_[NextSlot()].buffer; }
  // Gives the next file: the first `length` bytes of NextBuffer.
  void Submit(std::size_t length);
  // The slot of the oldest file given and not taken back, once worked on; the slot's content
  // and what the work made of it stay until Release.
  std::size_t Oldest();
  // The content given in `slot`.
  std::string_view Content(std::size_t slot) const {
    return std::string_view(slots_[slot].buffer.data(), slots_[slot].length);
  }
  // Done with Oldest: its room takes another file.
  void Release() { ++taken_; }

 private:
  struct Slot {
    std::string buffer;
    std::size_t length = 0;
    std::atomic<bool> done{false};
  };

  // Works on the next file given that nobody has taken yet; false when there is none.
  bool WorkOnNext();
  void RunWorker();

  const std::size_t slot_count_;
  std::unique_ptr<Slot[]> slots_;
  const Work work_;
  std::atomic<std::size_t> given_{0};
  std::size_t taken_ = 0;
  std::atomic<std::size_t> next_to_work_on_{0};  // the first file given that nobody has taken
  std::atomic<bool> stopping_{false};
  // Sleeping and waking: the workers asleep on work_signal_, the caller on done_signal_.
  std::atomic<int> sleeping_workers_{0};
  std::atomic<std::uint32_t> work_signal_{0};
  std::atomic<bool> caller_waiting_{false};
  std::atomic<std::uint32_t> done_signal_{0};
  std::vector<std::thread> threads_;
};

// How many files a pass over the tally files reads ahead of the one it goes on with, per thread.
constexpr std::size_t kFilesPerWorker = 4;

}  // namespace zota

#endif  // ZOTA_STORE_READ_AHEAD_POOL_H_
