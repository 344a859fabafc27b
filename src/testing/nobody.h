// Running as nobody from a test, so that taken-away permissions count even for root: becoming
// nobody, asking what nobody may do with a path, and a copy of a built program that nobody can
// run wherever the build tree lies.
#ifndef ZOTA_TESTING_NOBODY_H_
#define ZOTA_TESTING_NOBODY_H_

#include <memory>
#include <string>

#include "testing/temp_dir.h"

namespace zota {

// nobody's user and group number.
constexpr unsigned int kNobody = 65534;

// True when the tests run as root (never on Windows, which has no root to drop).
bool RunningAsRoot();

// Gives `path` and everything under it (links themselves, not what they name) to nobody and
// nobody's group, for runs that become nobody. Only root can; elsewhere it does nothing.
void GiveToNobody(const std::string& path);

// Drops root's rights for nobody's: no supplementary groups, then nobody's group and user. Safe
// between fork and exec. False when the system refused (as anyone but root).
bool BecomeNobody();

// True when nobody may do `mode` (R_OK, W_OK, X_OK, as for access()) with `path`, every
// directory on the way counted: a child process that has become nobody asks the kernel. Only
// root can ask; for anyone else it is false.
bool NobodyMay(const std::string& path, int mode);

// A built program for runs that become nobody (BinaryRun::as_nobody). As root it is a copy in a
// fresh directory that nobody can reach, removed with this object: a build tree in a private
// directory (a clone under a 0700 temporary directory, root's home) is out of nobody's reach.
// For anyone else, who stays themselves, it is the program itself (on Windows too).
class ProgramForNobody {
 public:
  explicit ProgramForNobody(const std::string& program);

  // The program to run; empty when nobody could not be given one (why_not() says why).
  const std::string& path() const { return path_; }
  const std::string& why_not() const { return why_not_; }

 private:
  std::unique_ptr<TempDir> dir_;
  std::string path_;
  std::string why_not_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_NOBODY_H_
