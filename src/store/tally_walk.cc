#include "store/tally_walk.h"

#include "store/tally_file_name.h"

namespace zota {

std::vector<std::string> ListTallyFiles(RunContext& context) {
  return context.files.ListMatches(context.caller_directory, kTallyPattern);
}

void RestoreTemporaryNames(RunContext& context) {
  for (const std::string& name :
       context.files.ListMatches(context.caller_directory, kTemporaryPattern)) {
    context.files.Rename(context.OwnFile(name), context.OwnFile(WithExtension(name, ".DAT")));
  }
}

}  // namespace zota
