#include "driver/configuration.h"

#include "textio/text_reader.h"

namespace zota {

namespace {

// ZOTA.CFG is often written with a Linux editor: a lone LF ends a line there as CR LF does,
// where the item rules would otherwise run all six items together into one.
std::string WithDosLineEnds(const std::string& content) {
  std::string converted;
  converted.reserve(content.size() + 8);
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\n' && (i == 0 || content[i - 1] != '\r')) converted += '\r';
    converted += content[i];
  }
  return converted;
}

}  // namespace

Configuration ReadConfiguration(RunContext& context) {
  std::string name = JoinName(CurrentDirectoryPath(context), kConfigurationFile);
  TextReader reader(WithDosLineEnds(context.files.ReadFile(name)), name);
  // Item 2 is never used; reading it at double precision keeps a stray large value from
  // stopping every run with an overflow.
  auto items = reader.ReadItems({ItemKind::kText, ItemKind::kDouble, ItemKind::kText,
                                 ItemKind::kText, ItemKind::kText, ItemKind::kText});
  Configuration config;
  config.board_name = items[0].text;
  config.unused_number = items[1].number;
  config.report_file = items[2].text;
  config.conference_directory = items[3].text;
  config.last_read_directory = items[4].text;
  config.user_directory = items[5].text;
  return config;
}

}  // namespace zota
