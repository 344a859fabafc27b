#include "driver/setting_hint.h"

#include "host/record_layout.h"
#include "platform/system_file_system.h"

namespace zota {

namespace {

// What each item of ZOTA.CFG is, by its number less one.
constexpr std::string_view kItemRoles[kConfigurationItems] = {
    "the board's name",         "a number that is not used", "the report file",
    "the conference directory", "the last-read directory",   "the user directory"};
constexpr int kReportFileItem = 3;
constexpr int kConferenceDirectoryItem = 4;
constexpr int kLastReadDirectoryItem = 5;
constexpr int kUserDirectoryItem = 6;

constexpr std::string_view kReadOnly = "The file system is mounted read-only.";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// What follows `directory` in `name` (empty for the directory itself); nullopt when the name
// does not lie in it. An empty directory forms names that begin with the backslash alone.
std::optional<std::string_view> InDirectory(std::string_view name, std::string_view directory) {
  if (directory.empty()) {
    if (!name.starts_with('\\')) return std::nullopt;
  } else {
    if (!name.starts_with(directory)) return std::nullopt;
    name.remove_prefix(directory.size());
    if (!name.empty() && !IsSeparator(name.front()) && !IsSeparator(directory.back())) {
      return std::nullopt;
    }
  }
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  return name;
}

// True when `file`, a name in a directory item, is one the board keeps there: a caller directory
// that is also the board's directory holds ZOTA's own files, which come from no setting.
bool IsItemsFile(int item, std::string_view file) {
  if (file.empty()) return true;  // the directory itself
  switch (item) {
    case kConferenceDirectoryItem:
      return file == kConferenceFile;
    case kLastReadDirectoryItem:
      return file.starts_with("SFMSG") && file.ends_with(".LMR") &&
             file.find_first_of("\\/") == std::string_view::npos;
    case kUserDirectoryItem:
      return file == kUserFile || file == kWhoIsOnFile;
  }
  return false;
}

// The number of the item the failure's name came from; 0 for none.
int ItemOfName(std::string_view name, const ConfigurationFile& file) {
  if (file.items.size() < kConfigurationItems) return 0;
  if (name == file.items[kReportFileItem - 1]) return kReportFileItem;
  for (int item : {kConferenceDirectoryItem, kLastReadDirectoryItem, kUserDirectoryItem}) {
    std::optional<std::string_view> rest = InDirectory(name, file.items[item - 1]);
    if (rest && IsItemsFile(item, *rest)) return item;
  }
  return 0;
}

// A drive letter that the system running us does not know: the board's own DOS path, copied
// into ZOTA.CFG where the emulator's host directory belongs. On Windows the drive is the
// system's, and such a path is as good as any.
bool StartsWithDosDrive(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return false;
  const char letter = text[0];
  const bool drive = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
  return drive && !IsAbsolutePath(text);
}

std::string Cause(const Failure& failure, const ConfigurationFile& file, int item) {
  if (failure.read_only_file_system()) return std::string(kReadOnly);
  const std::string& text = file.items[item - 1];
  if (StartsWithDosDrive(text)) {
    const std::string drive = text.substr(0, 2);
    return "\"" + drive +
           "\" is a DOS drive: give the Linux directory that the emulator shows as " + drive;
  }
  for (int before = 1; before <= item; ++before) {
    if (file.items[before - 1].empty()) {
      return "Item " + std::to_string(before) + " is empty: the items after it moved by one.";
    }
  }
  return "";
}

std::string ItemWithRole(int item) {
  return "item " + std::to_string(item) + " (" + std::string(kItemRoles[item - 1]) + ")";
}

// ZOTA.CFG ended before its sixth item.
SettingHint TooFewItems(const ConfigurationFile& file) {
  const std::size_t held = file.items.size();
  const std::string count = held == 0   ? "no items"
                            : held == 1 ? "1 item"
                                        : std::to_string(held) + " items";
  const int first_missing = static_cast<int>(held) + 1;
  std::string missing = ItemWithRole(first_missing);
  missing[0] = 'I';
  missing += first_missing == kConfigurationItems ? " is missing."
                                                  : " and the items after it are missing.";
  return {"ZOTA.CFG holds " + count + ", not six.", missing};
}

}  // namespace

std::optional<SettingHint> FindSettingHint(const Failure& failure, const ConfigurationFile& file,
                                           std::string_view caller_directory) {
  const std::string& name = failure.file();
  if (name.empty()) return std::nullopt;
  if (failure.code() == kInputPastEndOfFile && name == file.name &&
      file.items.size() < kConfigurationItems) {
    return TooFewItems(file);
  }
  if (int item = ItemOfName(name, file); item != 0) {
    return SettingHint{"ZOTA.CFG " + ItemWithRole(item) + " is \"" + file.items[item - 1] + "\".",
                       Cause(failure, file, item)};
  }
  if (failure.read_only_file_system() && !caller_directory.empty() &&
      InDirectory(name, caller_directory)) {
    return SettingHint{"The caller directory is \"" + std::string(caller_directory) + "\".",
                       std::string(kReadOnly)};
  }
  return std::nullopt;
}

}  // namespace zota
