/*
 * Turns a command line of exactly one argument into ready-made text, or into nullopt when the
 * argument is not one of its options; it prints nothing itself.
 */
#include "driver/linux_options.h"

namespace zota {

namespace {

// Adjacent literals join into one string that ends in a newline, as the version text does, so
// neither needs one added. The switches are listed by hand: a change to them must be repeated
// here.
constexpr std::string_view kUsage =
    "Usage: zota SWITCH\n"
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
    "  --help    this text; -h too\n"
    "  --version the version\n"
    "\n"
    "zota runs in the caller directory: start it in the directory where ZOTA.CFG lies,\n"
    "which also holds its tally files. Switches are not case-sensitive.\n"
    "The manual: man zota (zota.1 beside the sources), and README.md.\n";

}  // namespace

// Returns a view, not a copy, so the text behind ZOTA_VERSION must outlive every use, as a string
// literal does.
std::string_view Version() { return ZOTA_VERSION; }

std::optional<std::string> LinuxOptionText(const std::vector<std::string>& arguments) {
  // Checked first, so that arguments[0] is not read from an empty list; `--help /S` gives nullopt
  // too.
  if (arguments.size() != 1) return std::nullopt;
  // The match is exact: `--HELP` falls through to nullopt.
  if (arguments[0] == "--help" || arguments[0] == "-h") return std::string(kUsage);
  // The view becomes a std::string first because `+` does not join a literal to a string_view.
  if (arguments[0] == "--version") return "zota " + std::string(Version()) + "\n";
  return std::nullopt;
}

}  // namespace zota
