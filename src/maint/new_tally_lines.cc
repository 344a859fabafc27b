#include "maint/new_tally_lines.h"

#include <utility>

#include "store/tally_line.h"

namespace zota {

void FormNewTallyLines(const std::vector<std::int32_t>& conferences, UserRun& run) {
  run.lines.clear();
  run.ends.clear();
  const auto users = static_cast<std::size_t>(run.users);
  for (std::size_t u = 0; u < users; ++u) {
    for (std::size_t c = 0; c < conferences.size(); ++c) {
      const std::int32_t pointer = run.pointers[c * users + u];
      if (pointer > 0) AppendNewTallyLine(run.lines, conferences[c], pointer, pointer);
    }
    run.ends.push_back(run.lines.size());
  }
}

NewTallyLinePool::NewTallyLinePool(int threads, std::size_t window,
                                   std::vector<std::int32_t> conferences)
    : conferences_(std::move(conferences)), slots_(window == 0 ? 1 : window) {
  threads_.reserve(static_cast<std::size_t>(threads));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

NewTallyLinePool::~NewTallyLinePool() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

UserRun& NewTallyLinePool::Next() { return slots_[given_ % slots_.size()].run; }

void NewTallyLinePool::Submit() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    slots_[given_ % slots_.size()].formed = false;
    ++given_;
  }
  work_ready_.notify_one();
}

const UserRun& NewTallyLinePool::Oldest() {
  Slot& oldest = slots_[taken_ % slots_.size()];
  std::unique_lock<std::mutex> hold(mutex_);
  while (!oldest.formed) {
    if (next_to_form_ < given_) {
      // Nobody has the next run yet: form it here rather than wait idle.
      Slot& slot = slots_[next_to_form_++ % slots_.size()];
      hold.unlock();
      FormNewTallyLines(conferences_, slot.run);
      hold.lock();
      slot.formed = true;
      continue;
    }
    run_formed_.wait(hold);
  }
  return oldest.run;
}

void NewTallyLinePool::Release() {
  std::lock_guard<std::mutex> hold(mutex_);
  ++taken_;
}

void NewTallyLinePool::Work() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    work_ready_.wait(hold, [this] { return stopping_ || next_to_form_ < given_; });
    if (stopping_) return;
    Slot& slot = slots_[next_to_form_++ % slots_.size()];
    hold.unlock();
    FormNewTallyLines(conferences_, slot.run);
    hold.lock();
    slot.formed = true;
    run_formed_.notify_one();
  }
}

}  // namespace zota
