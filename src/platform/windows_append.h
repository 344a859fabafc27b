// Appending on Windows: where an append starts (the Ctrl-Z rule), and the whole append in one
// write that a failure takes back.
#ifndef ZOTA_PLATFORM_WINDOWS_APPEND_H_
#define ZOTA_PLATFORM_WINDOWS_APPEND_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/windows_open.h"

namespace zota::windows {

// Where an append to the open file of `size` bytes starts: at the first Ctrl-Z among its last
// 128 bytes, else at its end.
std::uint64_t AppendPosition(const Handle& file, std::uint64_t size, const std::string& name);

// FileSystem::AppendWhole.
void AppendWhole(const std::string& name, std::string_view text, Links links);

}  // namespace zota::windows

#endif  // ZOTA_PLATFORM_WINDOWS_APPEND_H_
