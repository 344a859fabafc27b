#include "testing/zota_fixture.h"

#include <algorithm>
#include <filesystem>

#include "driver/program.h"

namespace zota {

namespace {

void PutFixed16(std::string& out, std::size_t offset, std::int16_t value) {
  auto v = static_cast<std::uint16_t>(value);
  out[offset] = static_cast<char>(v & 0xff);
  out[offset + 1] = static_cast<char>(v >> 8);
}

void PutFixed32(std::string& out, std::size_t offset, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string LengthPrefixedRecords(const std::vector<std::string>& names, std::size_t length,
                                  std::size_t offset, std::size_t max) {
  std::string out(names.size() * length, '\0');
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::size_t at = i * length + offset;
    out[at] = static_cast<char>(names[i].size());
    std::string padded = names[i].substr(0, max);
    padded.resize(max, ' ');
    out.replace(at + 1, max, padded);
  }
  return out;
}

}  // namespace

void BoardFiles::SetConferences(const std::vector<std::string>& names) {
  WriteNativeFile(conference_dir_ + "/SFMCONF.DAT", LengthPrefixedRecords(names, 128, 3, 40));
}

void BoardFiles::SetUsers(const std::vector<std::string>& names) {
  WriteNativeFile(user_dir_ + "/SFUSERS.DAT", LengthPrefixedRecords(names, 315, 0, 30));
}

std::string BoardFiles::LastReadPath(int conference) const {
  std::string number = std::to_string(conference);
  if (number.size() < 2) number = "0" + number;
  return last_read_dir_ + "/SFMSG" + number + ".LMR";
}

void BoardFiles::SetLastRead(int conference, const std::vector<std::int32_t>& pointers) {
  std::string out(pointers.size() * 4, '\0');
  for (std::size_t i = 0; i < pointers.size(); ++i) PutFixed32(out, i * 4, pointers[i]);
  WriteNativeFile(LastReadPath(conference), out);
}

void BoardFiles::SetPointer(int conference, int user, std::int32_t pointer) {
  std::string path = LastReadPath(conference);
  std::string out = NativeFileExists(path) ? ReadNativeFile(path) : std::string();
  if (out.size() < static_cast<std::size_t>(user) * 4)
    out.resize(static_cast<std::size_t>(user) * 4, '\0');
  PutFixed32(out, static_cast<std::size_t>(user - 1) * 4, pointer);
  WriteNativeFile(path, out);
}

void BoardFiles::SetWhoIsOn(std::int16_t user_index) {
  std::string out(8, '\0');
  PutFixed16(out, 0, user_index);
  WriteNativeFile(user_dir_ + "/SFWHOSON.DAT", out);
}

ZotaFixture::ZotaFixture()
    : caller_dir_(temp_.MakeDirectory("node")),
      report_path_(temp_.path() + "/REPORT.TXT"),
      board_(temp_.MakeDirectory("board/conf"), temp_.MakeDirectory("board/msgs"),
             temp_.MakeDirectory("board/users")),
      clock_(LocalTime{1995, 12, 21, 13, 5, 30}),
      context_{files_, screen_, keyboard_, clock_, caller_dir_} {
  WriteConfiguration();
}

int ZotaFixture::Run(const std::string& command_tail) { return RunProgram(context_, command_tail); }

void ZotaFixture::WriteConfiguration() {
  WriteOwn("ZOTA.CFG", "My Board\r\n1\r\n" + report_path_ + "\r\n" + board_.conference_dir() +
                           "\r\n" + board_.last_read_dir() + "\r\n" + board_.user_dir() + "\r\n");
}

std::string ZotaFixture::ReadOwn(const std::string& name) const {
  return ReadNativeFile(caller_dir_ + "/" + name);
}

void ZotaFixture::WriteOwn(const std::string& name, const std::string& content) const {
  WriteNativeFile(caller_dir_ + "/" + name, content);
}

bool ZotaFixture::OwnExists(const std::string& name) const {
  return NativeFileExists(caller_dir_ + "/" + name);
}

std::vector<std::string> ZotaFixture::OwnFileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(caller_dir_)) {
    std::string name = entry.path().filename().string();
    if (name != "ZOTA.LCK") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zota
