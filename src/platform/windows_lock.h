// The locks on a lock file over Windows: the run lock's two bytes and the ranges of LockRange,
// taken with LockFileEx on a handle of their own, which the system drops with the handle, also
// when the process is killed.
#ifndef ZOTA_PLATFORM_WINDOWS_LOCK_H_
#define ZOTA_PLATFORM_WINDOWS_LOCK_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/windows_open.h"

namespace zota::windows {

// FileSystem::Lock.
std::unique_ptr<FileLock> LockStore(const std::string& name, LockMode mode, int timeout_ms);
// FileSystem::LockRange.
std::unique_ptr<FileLock> LockBytes(const std::string& name, std::uint64_t first,
                                    std::uint64_t count, int timeout_ms);

// Locks `count` bytes from `first` of the open file, asking again every few milliseconds while
// another holds them. False when the deadline passed first.
bool LockRangeOf(const Handle& file, std::uint64_t first, std::uint64_t count, bool exclusive,
                 std::chrono::steady_clock::time_point deadline, const std::string& name);

}  // namespace zota::windows

#endif  // ZOTA_PLATFORM_WINDOWS_LOCK_H_
