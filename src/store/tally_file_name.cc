/*
 * Builds the names of a user's tally files from the user number and reads the number back out of
 * such a name. The builders share one helper and differ in the extension.
 */
#include "store/tally_file_name.h"

#include "textio/text_to_number.h"

namespace zota {

namespace {

// "ZOTA", the user number in the general number form, the extension.
std::string NameOfUser(std::int32_t user, std::string_view extension) {
  std::string name = "ZOTA";
  name += std::to_string(user);
  name += extension;
  return name;
}

}  // namespace

std::string TallyFileName(std::int32_t user) { return NameOfUser(user, ".DAT"); }

std::string SetAsideTallyFileName(std::int32_t user) { return NameOfUser(user, ".TMP"); }

std::string WorkingTallyFileName(std::int32_t user) { return NameOfUser(user, ".WRK"); }

double UserNumberOfTallyFile(std::string_view name) {
  constexpr std::size_t kPrefixLength = 4;  // "ZOTA"
  // Leaves before substr, which throws for a start past the end.
  if (name.size() <= kPrefixLength) return 0;
  return TextToNumber(name.substr(kPrefixLength));
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  // Guards the unsigned subtraction: a name under four characters keeps nothing.
  std::string renamed(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
  renamed += extension;
  return renamed;
}

}  // namespace zota
