// Drive letters on Linux: none; "C:" is a DOS drive that the emulator shows.
#include "platform/drive_letters.h"

namespace zota {

bool SystemHasDriveLetters() { return false; }

}  // namespace zota
