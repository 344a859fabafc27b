/*
 * Sorts a command line by its first argument: a dash followed by more text is answered here with
 * finished texts and an exit code, and anything else gives nullopt. Nothing is printed here; the
 * caller writes both texts and ends the process.
 */
#include "driver/linux_options.h"

#include "platform/exit_status.h"

namespace zota {

namespace {

constexpr std::string_view kUsage =
    "Usage: zota SWITCH\n"
    "       zota -h | --help | --version\n";

constexpr std::string_view kHelp =
    "Counts the messages the callers of a bulletin board read per conference.\n"
    "\n"
    "  /I        log-on: note the caller on line (record 1 of SFWHOSON.DAT)\n"
    "  /O        log-off: bring the noted caller's tally file up to date\n"
    "  /O<n>     log-off of user n (/O12); the choice for a board with several nodes\n"
    "  /ALL      bring every tally file up to date\n"
    "  /S        setup: make the tally files and start the counting period\n"
    "  /R        reset: start a new counting period\n"
    "  /C1       statistics on the screen\n"
    "  /C2       statistics on the screen and appended to the report file\n"
    "  /C3       statistics appended to the report file\n"
    "  /C        statistics, asking for the display level\n"
    "  /?, HELP  the help screen\n"
    "  -h, --help  this text\n"
    "  --version   the version\n"
    "\n"
    "zota runs in the caller directory: start it in the directory where ZOTA.CFG\n"
    "lies, which also holds its tally files. Switches are not case-sensitive.\n"
    "Exit status: 0 when done, 2 for a bad command line, 255 after a failure.\n"
    "The manual: man zota (zota.1 beside the sources), and README.md.\n";

// Takes the problem without prefix or line end, since both are added here; standard output stays
// empty.
LinuxOptionAnswer Refuse(const std::string& problem) {
  return {kExitBadCommandLine, "", "zota: " + problem + "\n" + std::string(kUsage)};
}

}  // namespace

// The view owns no text, so ZOTA_VERSION must outlive the call, as a string literal does.
std::string_view Version() { return ZOTA_VERSION; }

std::optional<LinuxOptionAnswer> AnswerLinuxOptions(const std::vector<std::string>& arguments) {
  // The order matters: arguments[0] exists only once the list is known not to be empty. A lone "-"
  // has size 1 and gives nullopt too.
  if (arguments.empty() || arguments[0].size() < 2 || arguments[0][0] != '-') return std::nullopt;
  const std::string& option = arguments[0];
  bool help = option == "--help" || option == "-h";
  // The name is judged before the count, so "-x /S" is reported as an unknown option, while
  // "--help /S" fails on its extra argument.
  if (!help && option != "--version") return Refuse("unknown option '" + option + "'");
  if (arguments.size() > 1) return Refuse(option + " takes no further arguments");
  if (help) return LinuxOptionAnswer{kExitDone, std::string(kUsage) + std::string(kHelp), ""};
  return LinuxOptionAnswer{kExitDone, "zota " + std::string(Version()) + "\n", ""};
}

}  // namespace zota
