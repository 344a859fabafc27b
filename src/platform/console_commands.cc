#include "platform/console_commands.h"

#include <algorithm>

namespace zota {

namespace {

constexpr char kEscape = '\x1b';

// ANSI colour numbers have red 1, green 2, blue 4; the console's, as CGA's, blue 1 and red 4.
int CgaColour(int ansi) { return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

// The numbers of a parameter list "a;b;c"; an empty one is 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 10000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

void AppendText(std::vector<ConsoleCommand>& commands, std::string_view text) {
  if (text.empty()) return;
  if (commands.empty() || commands.back().kind != ConsoleCommand::Kind::kText) {
    commands.push_back(ConsoleCommand{});
  }
  commands.back().text.append(text);
}

}  // namespace

std::vector<ConsoleCommand> ConsoleCommandReader::Read(std::string_view bytes) {
  std::vector<ConsoleCommand> commands;
  while (!bytes.empty()) {
    if (pending_.empty()) {
      const std::size_t escape = bytes.find(kEscape);
      AppendText(commands, bytes.substr(0, escape));
      if (escape == std::string_view::npos) break;
      bytes.remove_prefix(escape);
    }
    // ESC, then '[', parameters and intermediates, and a final byte in @ to ~.
    pending_ += bytes.front();
    bytes.remove_prefix(1);
    const unsigned char last = static_cast<unsigned char>(pending_.back());
    const bool control_sequence = pending_.size() > 1 && pending_[1] == '[';
    const bool finished = control_sequence && pending_.size() > 2 && last >= 0x40 && last <= 0x7E;
    if (finished) Finish(pending_, commands);
    // Another escape (a character set's choice) is dropped with its bytes, as is one too long
    // to be any the display writes.
    const bool other_escape =
        !control_sequence && pending_.size() > 1 && (last < 0x20 || last > 0x2F);
    if (finished || other_escape || pending_.size() > 64) pending_.clear();
  }
  return commands;
}

void ConsoleCommandReader::Finish(std::string_view sequence,
                                  std::vector<ConsoleCommand>& commands) {
  const char final_byte = sequence.back();
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  ConsoleCommand command;
  if (final_byte == 'H' || final_byte == 'f') {
    const std::vector<int> numbers = Parameters(parameters);
    command.kind = ConsoleCommand::Kind::kMoveTo;
    command.row = std::max(numbers[0], 1);
    command.column = std::max(numbers.size() > 1 ? numbers[1] : 1, 1);
  } else if (final_byte == 'm') {
    SetGraphics(parameters, commands);
    return;
  } else if (parameters == "?25" && (final_byte == 'h' || final_byte == 'l')) {
    command.kind =
        final_byte == 'h' ? ConsoleCommand::Kind::kShowCursor : ConsoleCommand::Kind::kHideCursor;
  } else if (final_byte == 'K' && Parameters(parameters)[0] == 0) {
    command.kind = ConsoleCommand::Kind::kClearToEndOfLine;
  } else if (final_byte == 'J' && Parameters(parameters)[0] == 2) {
    command.kind = ConsoleCommand::Kind::kClearWindow;
  } else {
    return;
  }
  commands.push_back(command);
}

void ConsoleCommandReader::SetGraphics(std::string_view parameters,
                                       std::vector<ConsoleCommand>& commands) {
  for (int n : Parameters(parameters)) {
    if (n == 0) {
      foreground_ = -1;
      background_ = -1;
    } else if (n >= 30 && n <= 37) {
      foreground_ = CgaColour(n - 30);
    } else if (n >= 90 && n <= 97) {
      foreground_ = 8 | CgaColour(n - 90);
    } else if (n >= 40 && n <= 47) {
      background_ = CgaColour(n - 40);
    } else if (n == 39) {
      foreground_ = -1;
    } else if (n == 49) {
      background_ = -1;
    }
    // Blinking (5) has no form on a console window: the cell keeps its colours.
  }
  ConsoleCommand command;
  command.kind = ConsoleCommand::Kind::kColours;
  command.foreground = foreground_;
  command.background = background_;
  commands.push_back(command);
}

}  // namespace zota
