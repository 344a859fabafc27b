#include "maint/new_tally_lines.h"

#include <utility>

#include "store/tally_line.h"

namespace zota {

void FormNewTallyLines(const std::vector<std::int32_t>& conferences, UserRun& run) {
  run.lines.clear();
  run.ends.clear();
  const auto users = static_cast<std::size_t>(run.users);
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

NewTallyLinePool::NewTallyLinePool(int threads, std::size_t window,
                                   std::vector<std::int32_t> conferences)
    : conferences_(std::move(conferences)),
      slot_count_(window == 0 ? 1 : window),
      slots_(std::make_unique<Slot[]>(slot_count_)),
      pool_(threads) {}

UserRun& NewTallyLinePool::Next() { return SlotOf(given_).run; }

void NewTallyLinePool::Submit() {
  Slot& slot = SlotOf(given_++);
  slot.formed.store(false, std::memory_order_relaxed);
  pool_.Add([this, &slot] {
    FormNewTallyLines(conferences_, slot.run);
    slot.run.read.reset();  // a read goes once no run needs it
    slot.formed.store(true, std::memory_order_release);
  });
}

const UserRun& NewTallyLinePool::Oldest() {
  Slot& oldest = SlotOf(taken_);
  pool_.WaitUntil([&oldest] { return oldest.formed.load(std::memory_order_acquire); });
  return oldest.run;
}

void NewTallyLinePool::Release() { ++taken_; }

}  // namespace zota
