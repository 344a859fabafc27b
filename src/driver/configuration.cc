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
  ConfigurationFile file;
  return ReadConfiguration(context, file);
}

Configuration ReadConfiguration(RunContext& context, ConfigurationFile& file) {
  file = ConfigurationFile{JoinName(CurrentDirectoryPath(context), kConfigurationFile), {}};
  TextReader reader(WithDosLineEnds(context.files.ReadFile(file.name, Links::kFollow)), file.name);
  // Item 2 is never used; reading it at double precision keeps a stray large value from
  // stopping every run with an overflow.
  static constexpr ItemKind kKinds[kConfigurationItems] = {ItemKind::kText, ItemKind::kDouble,
                                                           ItemKind::kText, ItemKind::kText,
                                                           ItemKind::kText, ItemKind::kText};
  std::vector<Item> items;
  items.reserve(kConfigurationItems);
  for (ItemKind kind : kKinds) {
    items.push_back(reader.ReadItem(kind));
    file.items.push_back(items.back().text);
  }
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
