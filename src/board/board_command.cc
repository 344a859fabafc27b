/*
 * Turns the arguments of zota-board into calls of the board writer. RunBoardCommand answers
 * requests for help and the version first, then passes the rest to RunCommand, which chooses by
 * the first argument and converts the others before calling the writer. A bad argument therefore
 * stops a command before a file is touched. Failures travel up as exceptions and become a message
 * and exit code 2 in RunBoardCommand.
 */
#include "board/board_command.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>

#include "board/board_records.h"
#include "board/board_writer.h"

namespace zota::board {
namespace {

constexpr std::string_view kUsage =
    "Usage: zota-board COMMAND DIR ...\n"
    "       zota-board -h | --help | --version\n";

constexpr std::string_view kHelp =
    "Stands in for the host board: writes its files in the layouts ZOTA reads.\n"
    "\n"
    "  zota-board create DIR --users N --conferences N [--seed S]\n"
    "                        [--positive PERCENT] [--max-pointer M]\n"
    "      Makes DIR if missing and writes SFMCONF.DAT, SFUSERS.DAT, SFMSGnn.LMR for\n"
    "      every conference and SFWHOSON.DAT (user 1 on line). Each last-read\n"
    "      pointer is positive (1 to M, default 5000) with a chance of PERCENT\n"
    "      (default 30), else 0. The same seed (default 1) gives the same files.\n"
    "      Users 1 to 32767, conferences 1 to 9999.\n"
    "  zota-board logon DIR USER\n"
    "      USER logs on: record 1 of SFWHOSON.DAT names them.\n"
    "  zota-board read DIR USER CONF COUNT\n"
    "      USER read COUNT messages in conference CONF: their pointer in SFMSGnn.LMR\n"
    "      moves on by COUNT (from 0 if it was 0 or less); the file is made or grown\n"
    "      as needed.\n"
    "  zota-board pointer DIR USER CONF\n"
    "      Prints USER's pointer in conference CONF.\n"
    "\n"
    "All the board's files lie in DIR, so ZOTA.CFG names DIR as its conference\n"
    "directory, last-read directory and user directory (items 4, 5 and 6).\n"
    "Exit status: 0 when done, 2 after a message about bad arguments or a file.\n";

// Kept apart from BoardError so that RunBoardCommand can print the usage text after a mistake in
// the arguments but not after a failed file.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Converts the whole text or throws a UsageError naming `what`. std::from_chars skips no blanks
// and takes a minus sign only for signed types, so -1 is out of range for COUNT but no number at
// all for the unsigned --seed.
template <typename Number>
Number ParseNumber(const std::string& text, const std::string& what, Number min, Number max) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A partly read text such as 12abc leaves `end` at the a and is refused here. Digits too large
  // for the type are still read to their end, so 2147483648 as an int32 gets past this test and
  // earns the range message below.
  if (text.empty() || end != text.data() + text.size() || error == std::errc::invalid_argument) {
    throw UsageError(what + " must be a number, not \"" + text + "\"");
  }
  if (error == std::errc::result_out_of_range || value < min || value > max) {
    throw UsageError(what + " must be " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not " + text);
  }
  return value;
}

int ParseUser(const std::string& text) { return ParseNumber(text, "USER", 1, kMaxUsers); }
int ParseConference(const std::string& text) {
  return ParseNumber(text, "CONF", 1, kMaxConferences);
}

// The positional arguments after the command, exactly as many as `names` says.
std::vector<std::string> Positionals(const std::vector<std::string>& args,
                                     const std::vector<std::string>& names) {
  std::vector<std::string> found(args.begin() + 1, args.end());
  for (const std::string& arg : found) {
    // One leading minus is let through, so that a COUNT of -1 reaches ParseNumber and is answered
    // with its range.
    if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      throw UsageError(args[0] + " takes no option " + arg);
    }
  }
  // The number of arguments given is also the index of the first missing name: with DIR alone,
  // logon has one and names[1] is USER.
  if (found.size() < names.size()) throw UsageError(args[0] + " needs " + names[found.size()]);
  if (found.size() > names.size()) throw UsageError("too many arguments for " + args[0]);
  return found;
}

// DIR and the options of `create`, as --name VALUE or --name=VALUE.
std::map<std::string, std::string> CreateArguments(const std::vector<std::string>& args) {
  static const char* const kOptions[] = {"--users", "--conferences", "--seed", "--positive",
                                         "--max-pointer"};
  std::map<std::string, std::string> found;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      if (found.count("DIR")) throw UsageError("too many arguments for create: " + arg);
      found["DIR"] = arg;
      continue;
    }
    // Without an equals sign find returns npos and substr takes the whole argument; --users=3
    // gives --users, and its value starts one past the name's length.
    std::string name = arg.substr(0, arg.find('='));
    bool known = false;
    for (const char* option : kOptions) known = known || name == option;
    if (!known) throw UsageError("unknown option " + name);
    if (name.size() < arg.size()) {
      found[name] = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
      // The next word is the value whatever it looks like, and the increment keeps the loop from
      // reading it again as DIR or an option. An option given twice keeps its last value.
      found[name] = args[++i];
    } else {
      throw UsageError(name + " needs a value");
    }
  }
  for (const char* required : {"DIR", "--users", "--conferences"}) {
    if (!found.count(required)) throw UsageError(std::string("create needs ") + required);
  }
  return found;
}

void Create(const std::vector<std::string>& args) {
  // CreateArguments guarantees the three required keys. The optional ones are tested with count
  // first, since operator[] would add an empty text for ParseNumber to refuse; left out, they keep
  // the defaults of BoardShape.
  std::map<std::string, std::string> found = CreateArguments(args);
  BoardShape shape;
  shape.users = ParseNumber(found["--users"], "--users", 1, kMaxUsers);
  shape.conferences = ParseNumber(found["--conferences"], "--conferences", 1, kMaxConferences);
  if (found.count("--seed")) {
    shape.seed = ParseNumber<std::uint64_t>(found["--seed"], "--seed", 0,
                                            std::numeric_limits<std::uint64_t>::max());
  }
  if (found.count("--positive")) {
    shape.positive_percent = ParseNumber(found["--positive"], "--positive", 0, 100);
  }
  if (found.count("--max-pointer")) {
    shape.max_pointer = ParseNumber<std::int32_t>(found["--max-pointer"], "--max-pointer", 1,
                                                  std::numeric_limits<std::int32_t>::max());
  }
  CreateBoard(found["DIR"], shape);
}

void RunCommand(const std::vector<std::string>& args, std::ostream& out) {
  const std::string& command = args[0];
  if (command == "create") {
    Create(args);
  } else if (command == "logon") {
    std::vector<std::string> found = Positionals(args, {"DIR", "USER"});
    LogOn(found[0], ParseUser(found[1]));
  } else if (command == "read") {
    std::vector<std::string> found = Positionals(args, {"DIR", "USER", "CONF", "COUNT"});
    ReadMessages(
        found[0], ParseUser(found[1]), ParseConference(found[2]),
        ParseNumber<std::int32_t>(found[3], "COUNT", 0, std::numeric_limits<std::int32_t>::max()));
  } else if (command == "pointer") {
    std::vector<std::string> found = Positionals(args, {"DIR", "USER", "CONF"});
    out << PointerOf(found[0], ParseUser(found[1]), ParseConference(found[2])) << '\n';
  } else {
    throw UsageError("unknown command \"" + command + "\"");
  }
}

}  // namespace

int RunBoardCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (const std::string& arg : args) {
    // Help wins wherever its option stands. The bare word counts only in first place, found by
    // comparing addresses, so a directory may be called help.
    if (arg == "--help" || arg == "-h" || (&arg == &args[0] && arg == "help")) {
      out << kUsage << kHelp;
      return 0;
    }
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "zota-board " ZOTA_VERSION "\n";
    return 0;
  }
  // RunCommand reads args[0] unchecked, so an empty list has to end here.
  if (args.empty()) {
    err << "zota-board: no command given\n" << kUsage;
    return 2;
  }
  try {
    RunCommand(args, out);
    return 0;
  } catch (const UsageError& e) {
    err << "zota-board: " << e.what() << '\n' << kUsage;
  } catch (const BoardError& e) {
    err << "zota-board: " << e.what() << '\n';
  }
  return 2;
}

}  // namespace zota::board
