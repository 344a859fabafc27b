// The command line of zota-watch.
#ifndef ZOTA_WATCH_WATCH_OPTIONS_H_
#define ZOTA_WATCH_WATCH_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace zota {

struct WatchOptions {
  bool help = false;
  bool version = false;
  bool once = false;
  std::string directory;        // the caller directory; empty for the current one
  double settle_seconds = 5.0;  // above 0, at most a day
  std::string error;            // what was wrong with the command line; empty when nothing
};

// "--once", "--settle SECONDS" ("--settle=SECONDS"), "--dir DIR" ("--dir=DIR"), "--help"
// ("-h"), "--version". A bad option or value leaves its message in `error`.
WatchOptions ParseWatchOptions(const std::vector<std::string>& args);

// The usage lines (after a bad command line too), and the rest of the --help text after them.
extern const std::string_view kWatchUsage;
std::string WatchHelp();

}  // namespace zota

#endif  // ZOTA_WATCH_WATCH_OPTIONS_H_
