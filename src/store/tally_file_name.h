// Names of the tally files: user number to name and back.
#ifndef ZOTA_STORE_TALLY_FILE_NAME_H_
#define ZOTA_STORE_TALLY_FILE_NAME_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zota {

constexpr std::string_view kTallyPattern = "ZOTA*.DAT";
constexpr std::string_view kTemporaryPattern = "ZOTA*.TMP";
// Files a writer builds before renaming them into place; no walk matches them.
constexpr std::string_view kWorkingPattern = "ZOTA*.WRK";

// "ZOTA7.DAT" for user 7 (any number of digits: "ZOTA12345.DAT").
std::string TallyFileName(std::int32_t user);
// "ZOTA7.TMP".
std::string TemporaryTallyFileName(std::int32_t user);
// "ZOTA7.WRK".
std::string WorkingTallyFileName(std::int32_t user);
// The user number a tally file name gives: the number read from its fifth character on
// (ZOTA7.DAT gives 7; ZOTA.DAT gives 0).
double UserNumberOfTallyFile(std::string_view name);
// The name with its last four characters replaced by `extension` (".TMP", ".DAT", ".WRK").
std::string WithExtension(std::string_view name, std::string_view extension);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_FILE_NAME_H_
