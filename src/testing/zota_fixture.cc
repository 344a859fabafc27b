/*
 * Sets up the files a test run reads, runs the program on them and gives back what it left.
 * BoardFiles turns names and numbers into fixed-length records, ZotaSite puts the board and the
 * caller directory under one temporary directory with a configuration naming them, and ZotaFixture
 * adds the context for a run in-process. A test sets its files first, then calls Run and compares
 * files or screen rows.
 */
#include "testing/zota_fixture.h"

#include <algorithm>
#include <filesystem>

#include "driver/program.h"
#include "host/record_layout.h"

namespace zota {

namespace {

std::string NativeName(const std::string& directory, std::string_view name) {
  return directory + "/" + std::string(name);
}

// The length byte tells a name's whole length, also past its field, so that a test can give the
// reader a length byte that claims more than the field holds.
std::string LengthPrefixedRecords(const std::vector<std::string>& names, std::size_t length,
                                  std::size_t offset, std::size_t max) {
  // Bytes that no name covers stay zero. Record i starts at i * length, so with 128-byte records
  // the third name's field begins at 256 plus the offset.
  std::string out(names.size() * length, '\0');
  for (std::size_t i = 0; i < names.size(); ++i) {
    PutLengthPrefixed(out, i * length + offset, max, names[i], names[i].size());
  }
  return out;
}

}  // namespace

void BoardFiles::SetConferences(const std::vector<std::string>& names) {
  WriteNativeFile(NativeName(conference_dir_, kConferenceFile),
                  LengthPrefixedRecords(names, kConferenceRecordLength, kConferenceNameOffset,
                                        kConferenceNameLength));
}

void BoardFiles::SetUsers(const std::vector<std::string>& names) {
  WriteNativeFile(
      NativeName(user_dir_, kUserFile),
      LengthPrefixedRecords(names, kUserRecordLength, kUserNameOffset, kUserNameLength));
}

std::string BoardFiles::LastReadPath(int conference) const {
  return NativeName(last_read_dir_, LastReadFileBaseName(conference));
}

void BoardFiles::SetLastRead(int conference, const std::vector<std::int32_t>& pointers) {
  std::string out;
  out.reserve(pointers.size() * kLastReadRecordLength);
  for (std::int32_t pointer : pointers) AppendFixed32(out, pointer);
  WriteNativeFile(LastReadPath(conference), out);
}

void BoardFiles::SetPointer(int conference, int user, std::int32_t pointer) {
  std::string path = LastReadPath(conference);
  std::string out = NativeFileExists(path) ? ReadNativeFile(path) : std::string();
  // Users count from 1: user 3's record ends at three record lengths and starts at two. User 0
  // must not be passed, as the start would wrap below zero. A file already long enough keeps its
  // size and the other users' pointers.
  auto end = static_cast<std::size_t>(user) * kLastReadRecordLength;
  if (out.size() < end) out.resize(end, '\0');
  PutFixed32(out, end - kLastReadRecordLength, pointer);
  WriteNativeFile(path, out);
}

void BoardFiles::SetWhoIsOn(std::int16_t user_index) {
  std::string out(kWhoIsOnRecordLength, '\0');
  PutFixed16(out, kWhoIsOnUserIndexOffset, user_index);
  WriteNativeFile(NativeName(user_dir_, kWhoIsOnFile), out);
}

ZotaSite::ZotaSite()
    : caller_dir_(temp_.MakeDirectory("node")),
      report_path_(temp_.path() + "/REPORT.TXT"),
      board_(temp_.MakeDirectory("board/conf"), temp_.MakeDirectory("board/msgs"),
             temp_.MakeDirectory("board/users")) {
  WriteConfiguration();
}

void ZotaSite::WriteConfiguration() const {
  WriteConfiguration(board_.conference_dir(), board_.last_read_dir(), board_.user_dir());
}

void ZotaSite::WriteConfiguration(const std::string& conference_dir,
                                  const std::string& last_read_dir,
                                  const std::string& user_dir) const {
  // The report path stays the site's own even when the caller names other directories.
  WriteOwn("ZOTA.CFG", "My Board\r\n1\r\n" + report_path_ + "\r\n" + conference_dir + "\r\n" +
                           last_read_dir + "\r\n" + user_dir + "\r\n");
}

// The class declares context_ last, so the files, screen, keyboard, clock and threads it is given
// are already built.
ZotaFixture::ZotaFixture()
    : clock_(LocalTime{1995, 12, 21, 13, 5, 30}), context_{files_, screen_,  keyboard_,
                                                           clock_, threads_, caller_dir_} {}

int ZotaFixture::Run(const std::string& command_tail) { return RunProgram(context_, command_tail); }

std::string ZotaSite::ReadOwn(const std::string& name) const {
  return ReadNativeFile(caller_dir_ + "/" + name);
}

void ZotaSite::WriteOwn(const std::string& name, const std::string& content) const {
  WriteNativeFile(caller_dir_ + "/" + name, content);
}

bool ZotaSite::OwnExists(const std::string& name) const {
  return NativeFileExists(caller_dir_ + "/" + name);
}

std::vector<std::string> RowsOfLines(const std::vector<std::string>& lines) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::size_t at = 0;
    // The body runs once even for an empty line, which takes one empty row. With 80 columns, a
    // line of 80 characters gives one row and a line of 81 gives two.
    do {
      std::string row = line.substr(at, Screen::kColumns);
      // In a row of blanks alone the search returns npos, and npos + 1 is 0, so the whole row is
      // erased.
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
      at += Screen::kColumns;
    } while (at < line.size());
  }
  return rows;
}

std::vector<std::string> ZotaFixture::RowsFrom(int first, std::size_t count) const {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < count; ++i) rows.push_back(Row(first + static_cast<int>(i)));
  return rows;
}

std::vector<std::string> ZotaSite::OwnFileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(caller_dir_)) {
    std::string name = entry.path().filename().string();
    if (name != "ZOTA.LCK") names.push_back(name);
  }
  // The directory iterator promises no order, so sorting gives tests a fixed list to compare with.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zota
