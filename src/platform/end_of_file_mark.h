// The mark a DOS program puts at the end of a text file.
#ifndef ZOTA_PLATFORM_END_OF_FILE_MARK_H_
#define ZOTA_PLATFORM_END_OF_FILE_MARK_H_

namespace zota {

// Ctrl-Z: a DOS program's end of a text file; nothing after it is read, and an append to such a
// file starts at it.
inline constexpr char kEndOfFileMark = 26;
// How far back from a file's end an append looks for the mark.
inline constexpr int kEndOfFileMarkWindow = 128;

}  // namespace zota

#endif  // ZOTA_PLATFORM_END_OF_FILE_MARK_H_
