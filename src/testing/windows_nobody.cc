#include <string>

#include "testing/nobody.h"

// Windows has no root and no nobody: the tests stay themselves, and what only nobody could show
// is shown on Linux.
namespace zota {

bool RunningAsRoot() { return false; }

void GiveToNobody(const std::string& /*path*/) {}

bool BecomeNobody() { return false; }

bool NobodyMay(const std::string& /*path*/, int /*mode*/) { return false; }

ProgramForNobody::ProgramForNobody(const std::string& program) : path_(program) {}

}  // namespace zota
