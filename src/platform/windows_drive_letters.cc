// Drive letters on Windows: the system's own names.
#include "platform/drive_letters.h"

namespace zota {

bool SystemHasDriveLetters() { return true; }

}  // namespace zota
