#include "platform/posix_mapped_records.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "platform/failure.h"

namespace zota {
namespace {

// The copy in progress, on the stack of ReadAt.
struct GuardedCopy {
  sigjmp_buf jump;
  const char* begin;
  const char* end;
  const char* volatile gone;
};

// A signal handler can reach nothing but static storage, so this is the one piece of
// process-wide state: the copy in progress (null outside one) and what handled a bus error
// before us. It holds one copy, as every mapped read is made on the run's thread
// (platform/threads.h); a lock-free atomic is safe in a handler.
std::atomic<GuardedCopy*> active_copy{nullptr};
static_assert(std::atomic<GuardedCopy*>::is_always_lock_free);
struct sigaction previous_bus_action;

// Hands the signal on to what was there before us, or ends the process as the signal does.
void PassOn(int signal_number, siginfo_t* info, void* context) {
  const struct sigaction& previous = previous_bus_action;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal_number, info, context);
    return;
  }
  if (previous.sa_handler == SIG_IGN && info->si_code <= 0) return;  // sent, and ignored
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal_number);
    return;
  }
  // A fault cannot be ignored: returning would only raise it again.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

extern "C" void OnBusError(int signal_number, siginfo_t* info, void* context) {
  GuardedCopy* copy = active_copy.load(std::memory_order_relaxed);
  const char* address = static_cast<const char*>(info->si_addr);
  // A page past the end of its file faults as an address error; a memory failure is no loss of
  // bytes from the file and goes on.
  if (copy == nullptr || info->si_code != BUS_ADRERR || address < copy->begin ||
      address >= copy->end) {
    PassOn(signal_number, info, context);
    return;
  }
  active_copy.store(nullptr, std::memory_order_relaxed);
  copy->gone = address;
  // SA_NODEFER left the signal unblocked, so the jump has no mask to put back.
  siglongjmp(copy->jump, 1);
}

}  // namespace

void MappedRecords::GuardReads() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    return sigaction(SIGBUS, &action, &previous_bus_action) == 0;
  }();
  (void)installed;
}

MappedRecords::MappedRecords(const char* data, std::uint64_t size)
    : data_(data), size_(size), readable_(size) {}

MappedRecords::MappedRecords(const char* data, std::uint64_t size, std::string name,
                             std::string path)
    : data_(data), size_(size), readable_(size), name_(std::move(name)), path_(std::move(path)) {}

MappedRecords::~MappedRecords() {
  if (data_ != nullptr) munmap(const_cast<char*>(data_), size_);
}

std::size_t MappedRecords::ReadAt(std::uint64_t offset, char* buffer, std::size_t n) {
  if (offset >= readable_) return 0;
  std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, readable_ - offset));
  GuardedCopy copy;
  copy.begin = data_ + offset;
  copy.end = copy.begin + count;
  copy.gone = nullptr;
  // The mask is not saved: every record read comes this way, and saving it costs a system call.
  if (sigsetjmp(copy.jump, 0) != 0) return ReadAfterLoss(offset, buffer, n, count, copy.gone);
  active_copy.store(&copy, std::memory_order_relaxed);
  // Keeps the copy between the stores that open and close the guard, as the handler sees them.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(buffer, copy.begin, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  active_copy.store(nullptr, std::memory_order_relaxed);
  return count;
}

// The copy stopped at `gone` with an unknown part of `buffer` written. Pages leave a file whole,
// so the file now ends before the page of `gone`: the read is made again within that.
std::size_t MappedRecords::ReadAfterLoss(std::uint64_t offset, char* buffer, std::size_t n,
                                         std::size_t attempted, const char* gone) {
  std::memset(buffer, 0, attempted);
  auto lost_at = static_cast<std::uint64_t>(gone - data_);
  // A read error on the disk faults the same way; only a file that no longer reaches the page
  // has lost it to its owner.
  struct stat st;
  if (!path_.empty() &&
      (stat(path_.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) > lost_at)) {
    throw Failure(kDeviceIoError, name_);
  }
  auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  readable_ = lost_at / page * page;
  return ReadAt(offset, buffer, n);
}

}  // namespace zota
