// The file layer of the system the program runs on, and the process's current directory: what
// the mains take from the platform before a run.
#ifndef ZOTA_PLATFORM_SYSTEM_FILE_SYSTEM_H_
#define ZOTA_PLATFORM_SYSTEM_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/threads.h"

namespace zota {

// The file layer over the system's own calls; `threads` take the hints that start the disk on
// files just written, and must outlive it.
std::unique_ptr<FileSystem> OpenSystemFileSystem(Threads& threads);

// The absolute path of the process's current directory; Failure 76 naming it when it has been
// deleted.
std::string CurrentWorkingDirectory();

// Makes `path` the process's current directory; a Failure naming `path` when it is refused.
void ChangeDirectory(const std::string& path);

// True when `path` names its file without a current directory to start from: "/..." on POSIX;
// on Windows a drive letter (C:\BBS, and C:BBS too, which starts from that drive's own current
// directory, never the run's), a UNC path (\\server\share) or a leading \ or /.
bool IsAbsolutePath(std::string_view path);

}  // namespace zota

#endif  // ZOTA_PLATFORM_SYSTEM_FILE_SYSTEM_H_
