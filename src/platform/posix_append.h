// Appending on POSIX: where an append starts (the Ctrl-Z rule), and the whole append in one
// write that a failure takes back.
#ifndef ZOTA_PLATFORM_POSIX_APPEND_H_
#define ZOTA_PLATFORM_POSIX_APPEND_H_

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zota::posix {

// Where an append to the file open on `fd`, of `size` bytes, starts: at the first Ctrl-Z among
// its last 128 bytes, else at its end.
off_t AppendPosition(int fd, off_t size, const std::string& name);

// FileSystem::AppendWhole.
void AppendWhole(const std::string& name, std::string_view text, Links links);

}  // namespace zota::posix

#endif  // ZOTA_PLATFORM_POSIX_APPEND_H_
