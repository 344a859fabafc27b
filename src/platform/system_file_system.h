// The file layer of the system the program runs on, and the process's current directory: what
// the mains (and the tests that use the real disk) ask for without naming a system.
#ifndef ZOTA_PLATFORM_SYSTEM_FILE_SYSTEM_H_
#define ZOTA_PLATFORM_SYSTEM_FILE_SYSTEM_H_

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/threads.h"

namespace zota {

// The disk's file layer; the hint that starts the disk on a file just written goes to the
// background thread of `threads`.
std::unique_ptr<FileSystem> OpenSystemFileSystem(Threads& threads);

// The absolute path of the process's current directory; Failure 76 naming it when it has been
// deleted.
std::string CurrentWorkingDirectory();

// Makes `path` the process's current directory; a Failure naming the path when refused.
void ChangeDirectory(const std::string& path);

}  // namespace zota

#endif  // ZOTA_PLATFORM_SYSTEM_FILE_SYSTEM_H_
