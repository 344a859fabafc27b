/*
 * Caps the processor count at eight; an unknown count, reported as 0, gives none.
 */
#include "platform/worker_threads.h"

#include <algorithm>
#include <thread>

namespace zota {

int WorkerThreads() {
  const unsigned processors = std::thread::hardware_concurrency();
  if (processors <= 1) return 0;
  return static_cast<int>(std::min(processors, 8U));
}

}  // namespace zota
