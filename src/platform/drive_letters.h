// Whether the system itself resolves a name that begins with a drive letter ("C:\BBS\MSGS").
#ifndef ZOTA_PLATFORM_DRIVE_LETTERS_H_
#define ZOTA_PLATFORM_DRIVE_LETTERS_H_

namespace zota {

// True on Windows. Elsewhere such a name is a DOS drive that only the board's emulator maps to a
// directory, and a setting that gives one is a mistake worth naming.
bool SystemHasDriveLetters();

}  // namespace zota

#endif  // ZOTA_PLATFORM_DRIVE_LETTERS_H_
