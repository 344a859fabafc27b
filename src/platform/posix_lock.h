// The locks on a lock file over POSIX: the run lock's two bytes and the ranges of LockRange,
// taken with open-file-description locks, which the system drops with the last descriptor of the
// open file, also when the process is killed.
#ifndef ZOTA_PLATFORM_POSIX_LOCK_H_
#define ZOTA_PLATFORM_POSIX_LOCK_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace zota::posix {

// FileSystem::Lock.
std::unique_ptr<FileLock> LockStore(const std::string& name, LockMode mode, int timeout_ms);
// FileSystem::LockRange.
std::unique_ptr<FileLock> LockBytes(const std::string& name, std::uint64_t first,
                                    std::uint64_t count, int timeout_ms);

}  // namespace zota::posix

#endif  // ZOTA_PLATFORM_POSIX_LOCK_H_
