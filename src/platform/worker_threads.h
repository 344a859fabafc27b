// How many threads a run may set beside its own for work that makes no file calls.
#ifndef ZOTA_PLATFORM_WORKER_THREADS_H_
#define ZOTA_PLATFORM_WORKER_THREADS_H_

namespace zota {

// None on one processor, else one for each processor up to eight.
int WorkerThreads();

}  // namespace zota

#endif  // ZOTA_PLATFORM_WORKER_THREADS_H_
