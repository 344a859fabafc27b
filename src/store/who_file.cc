/*
 * Keeps one user number in a small file of the caller directory: it is written as a single line of
 * text, read back as a 16-bit integer, and deleted by name.
 */
#include "store/who_file.h"

#include "store/own_files.h"
#include "textio/printed_number.h"
#include "textio/text_reader.h"

namespace zota {

std::unique_ptr<WritableFile> CreateWhoFile(RunContext& context) {
  const std::string name = context.OwnFile(kWhoFile);
  return context.files.CreateReplacement(name, name);
}

// Good for one call on each file, as it closes the file after the line; WriteWhoFile creates and
// writes in one go.
void WriteWhoLine(WritableFile& who_file, double user) {
  std::string line = NumberToPrintedText(user);
  line += "\r\n";
  who_file.Append(line);
  who_file.Close();
}

void WriteWhoFile(RunContext& context, double user) { WriteWhoLine(*CreateWhoFile(context), user); }

std::int16_t ReadWhoFile(RunContext& context) {
  const std::string name = context.OwnFile(kWhoFile);
  TextReader reader(context.files.ReadFile(name, Links::kRefuse), name);
  return static_cast<std::int16_t>(reader.ReadItem(ItemKind::kInteger16).number);
}

void DeleteWhoFile(RunContext& context) { context.files.Delete(context.OwnFile(kWhoFile)); }

}  // namespace zota
