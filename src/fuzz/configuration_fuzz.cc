// ZOTA.CFG of any bytes, read as the start-up reads it: six items or failure 62 (too few) or 6
// (item 2 beyond any number), the failure naming the file.
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "context/run_context.h"
#include "driver/configuration.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/threads.h"
#include "testing/fixed_clock.h"
#include "testing/scripted_keyboard.h"
#include "textio/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string name = JoinName("/board/node1", kConfigurationFile);
  MemoryFileSystem files;
  files.Put(name, content);
  RefuseChanges(files);
  Screen screen;
  ScriptedKeyboard keyboard;
  FixedClock clock(LocalTime{});
  Threads threads(0);
  RunContext context{files, screen, keyboard, clock, threads, "/board/node1"};

  bool read = false;
  Configuration config;
  try {
    config = ReadConfiguration(context);
    read = true;
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(f.code() == kInputPastEndOfFile || f.code() == kOverflow, f.ReportLine());
    ZOTA_FUZZ_CHECK(f.file() == name, f.ReportLine());
  }

  // The same items read straight from the text give the same result, once a LF that ends a
  // line without a CR before it has one.
  std::string dos;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\n' && (i == 0 || content[i - 1] != '\r')) dos += '\r';
    dos += content[i];
  }
  TextReader reader(dos, name);
  try {
    auto items = reader.ReadItems({ItemKind::kText, ItemKind::kDouble, ItemKind::kText,
                                   ItemKind::kText, ItemKind::kText, ItemKind::kText});
    ZOTA_FUZZ_CHECK(read, "read straight but not at start-up");
    ZOTA_FUZZ_CHECK(items[0].text == config.board_name && items[1].number == config.unused_number,
                    "items");
    ZOTA_FUZZ_CHECK(items[2].text == config.report_file, "report file");
    ZOTA_FUZZ_CHECK(items[3].text == config.conference_directory, "conference directory");
    ZOTA_FUZZ_CHECK(items[4].text == config.last_read_directory, "last-read directory");
    ZOTA_FUZZ_CHECK(items[5].text == config.user_directory, "user directory");
  } catch (const Failure&) {
    ZOTA_FUZZ_CHECK(!read, "read at start-up but not straight");
  }
  return 0;
}
