/*
 * Turns the arguments of zota-watch into a WatchOptions and holds the text that explains them. The
 * parser goes through the arguments once, left to right, and prints nothing: the first mistake
 * ends the loop and leaves its message in the result, beside whatever the earlier arguments had
 * already set. A caller therefore has to look at the error before it trusts the other fields.
 */
#include "watch/watch_options.h"

#include <charconv>
#include <cmath>

#include "platform/watch_signals.h"

namespace zota {

const std::string_view kWatchUsage =
    "Usage: zota-watch [--once] [--settle SECONDS] [--dir DIR]\n"
    "       zota-watch -h | --help | --version\n";

namespace {

constexpr std::string_view kHelpStart =
    "Keeps the tallies up to date on a board that cannot run 'zota /O' at log-off.\n"
    "\n"
    "Runs in the caller directory (where ZOTA.CFG and the tally files lie), watches\n"
    "the board's last-read files and SFMCONF.DAT, and after each change, once no\n"
    "further change has come for the settle time, applies the log-off rule to every\n"
    "user whose last-read pointers changed. A pointer that reads 0 or less leaves\n"
    "that user's line as it is.\n"
    "\n"
    "  --once            bring every tally up to date once, then exit\n"
    "  --settle SECONDS  the settle time (default 5; fractions allowed)\n"
    "  --dir DIR         the caller directory (default: the current directory)\n"
    "  -h, --help        this text\n"
    "  --version         the version\n"
    "\n";

constexpr std::string_view kHelpEnd =
    "Exit status: 0 when done, 2 for a bad command line, 255 after a failure.\n"
    "The manual: man zota-watch (zota-watch.1 beside the sources).\n";

}  // namespace

std::string WatchHelp() {
  return std::string(kHelpStart) + std::string(WatchSignalsHelp()) + std::string(kHelpEnd);
}

namespace {

// The message for a bad --settle and the header's "at most a day" state this limit too, so they
// change together.
constexpr double kMostSettleSeconds = 86400;

// The whole text must be one plain decimal number: "2.5" passes, while "5s" and "1e3" stop before
// the end and fail. from_chars also accepts "inf" and "nan", hence the test for a finite value. A
// number out of range, such as "0", is still stored in `seconds` although the result is false.
bool ParseSeconds(std::string_view text, double& seconds) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
  return !text.empty() && error == std::errc() && stop == end && std::isfinite(seconds) &&
         seconds > 0 && seconds <= kMostSettleSeconds;
}

}  // namespace

WatchOptions ParseWatchOptions(const std::vector<std::string>& args) {
  WatchOptions options;
  for (std::size_t i = 0; i < args.size() && options.error.empty(); ++i) {
    const std::string& arg = args[i];
    // Without a '=' find gives npos and the name is the whole argument, so a name shorter than the
    // argument means that a value is attached. Only the first '=' splits: "--dir=a=b" gives the
    // value "a=b".
    std::string name = arg.substr(0, arg.find('='));
    bool takes_value = name == "--settle" || name == "--dir";
    std::string value;
    if (takes_value) {
      if (name.size() < arg.size()) {
        value = arg.substr(name.size() + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like: "--dir --once" names a directory
        // "--once".
        value = args[++i];
      } else {
        options.error = name + " needs a value";
        break;
      }
    } else if (name.size() < arg.size()) {
      options.error = name + " takes no value";
      break;
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--once") {
      options.once = true;
    } else if (name == "--dir") {
      // An empty directory stands for the current one in WatchOptions, so "--dir=" is refused
      // rather than read as that.
      if (value.empty()) options.error = "--dir needs a directory";
      options.directory = value;
    } else if (name == "--settle") {
      if (!ParseSeconds(value, options.settle_seconds)) {
        options.error = "--settle takes seconds above 0 (at most 86400), not '" + value + "'";
      }
    } else {
      options.error = "unknown option '" + arg + "'";
    }
  }
  return options;
}

}  // namespace zota
