/*
 * Answers from the run context's caller directory, taking the front of the listing without sorting
 * it here.
 */
#include "textio/directory_search.h"

namespace zota {

std::string CurrentDirectoryPath(const RunContext& context) { return context.caller_directory; }

std::string FindFirstFile(RunContext& context, std::string_view pattern) {
  auto names = context.files.ListMatches(context.caller_directory, pattern);
  return names.empty() ? std::string() : names.front();
}

}  // namespace zota
