#include "driver/configuration.h"

#include "textio/directory_search.h"
#include "textio/text_reader.h"

namespace zota {

Configuration ReadConfiguration(RunContext& context) {
  TextReader reader =
      TextReader::Open(context.files, JoinName(CurrentDirectoryPath(context), kConfigurationFile));
  // Item 2 is never used; reading it at double precision keeps a stray large value from
  // stopping every run with an overflow.
  auto items = reader.ReadItems({ItemKind::kText, ItemKind::kDouble, ItemKind::kText,
                                 ItemKind::kText, ItemKind::kText, ItemKind::kText});
  Configuration config;
  config.item1 = items[0].text;
  config.item2 = items[1].number;
  config.report_file = items[2].text;
  config.conference_directory = items[3].text;
  config.last_read_directory = items[4].text;
  config.user_directory = items[5].text;
  return config;
}

}  // namespace zota
