// The least I/O of each whole-board operation of zota: the same directory listing, the same
// files opened and read whole, the same number of files and bytes written under the same names,
// renamed in the same pattern and made durable with the same syncs, and nothing else (no
// parsing, no arithmetic, no screen). bench/run times it beside zota as the floor that counts.
//
//   zota-least-io stats CALLER                      /C4: every ZOTA*.DAT read
//   zota-least-io report CALLER HOST REPORT BYTES   /C3: also ZOTADATE, SFMCONF.DAT and
//                                                   SFUSERS.DAT read, BYTES appended to REPORT
//   zota-least-io reset CALLER                      /R: every tally rewritten (same bytes),
//                                                   then ZOTADATE
//   zota-least-io all CALLER HOST                   /ALL: as /R, the last-read files read too
//   zota-least-io setup CALLER HOST FILES BYTES     /S: the last-read files read, FILES new
//                                                   tallies of BYTES in all, then ZOTADATE
//   zota-least-io logoff CALLER HOST USER           /O: the user's tally rewritten, 4 bytes
//                                                   of each last-read file read
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// As the tally walks: a batch of new files is made durable at once.
constexpr std::size_t kBatchFiles = 2048;
constexpr std::size_t kBatchBytes = std::size_t{32} * 1024 * 1024;

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "zota-least-io: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// The names in `dir` that start with `prefix` and end with `suffix`, listed once.
std::vector<std::string> List(const std::string& dir, const char* prefix, const char* suffix) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) Die(dir);
  std::vector<std::string> names;
  const std::size_t p = std::strlen(prefix);
  const std::size_t s = std::strlen(suffix);
  while (dirent* e = readdir(d)) {
    const std::size_t n = std::strlen(e->d_name);
    if (n >= p + s && std::strncmp(e->d_name, prefix, p) == 0 &&
        std::strcmp(e->d_name + n - s, suffix) == 0 && n > p + s) {
      names.emplace_back(e->d_name);
    }
  }
  closedir(d);
  return names;
}

// Reads a file whole into `buffer` (open, read to its end, close); the bytes read.
std::size_t ReadWhole(const std::string& path, std::vector<char>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Die(path);
  std::size_t size = 0;
  for (;;) {
    if (buffer.size() - size < 65536) buffer.resize(buffer.size() * 2 + 65536);
    const ssize_t got = read(fd, buffer.data() + size, buffer.size() - size);
    if (got < 0) Die(path);
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  close(fd);
  return size;
}

// Creates `path` afresh with `size` bytes of `buffer` and starts its write-back, as a working
// file of a batch.
void WriteWorking(const std::string& path, const std::vector<char>& buffer, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Die(path);
  if (write(fd, buffer.data(), size) != static_cast<ssize_t>(size)) Die(path);
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  close(fd);
}

void SyncDirectory(const std::string& dir, bool whole_file_system) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Die(dir);
  if ((whole_file_system ? syncfs(fd) : fsync(fd)) != 0) Die(dir);
  close(fd);
}

std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// ZOTADATE: a working file synced, renamed over, the directory synced.
void WriteDate(const std::string& caller) {
  const std::string working = caller + "/ZOTADATE.WRK";
  const int fd = open(working.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Die(working);
  if (write(fd, " 46379.8130092593 \r\n", 20) != 20) Die(working);
  if (fsync(fd) != 0) Die(working);
  close(fd);
  if (rename(working.c_str(), (caller + "/ZOTADATE").c_str()) != 0) Die(working);
  SyncDirectory(caller, false);
}

void ReadLastReadFiles(const std::string& host, std::vector<char>& buffer) {
  ReadWhole(host + "/SFMCONF.DAT", buffer);
  for (const std::string& name : List(host, "SFMSG", ".LMR")) ReadWhole(host + "/" + name, buffer);
}

// The tally walks' pattern: each tally read and written under its working name; per batch,
// one sync, then each working file renamed to .TMP and the .DAT deleted; at the end each .TMP
// renamed to .DAT (listed again) and the directory synced.
void RewriteTallies(const std::string& caller) {
  std::vector<char> buffer;
  std::vector<std::string> batch;
  std::size_t bytes = 0;
  auto put_in_place = [&] {
    if (batch.empty()) return;
    SyncDirectory(caller, true);
    for (const std::string& name : batch) {
      const std::string stem = caller + "/" + Stem(name);
      if (rename((stem + ".WRK").c_str(), (stem + ".TMP").c_str()) != 0) Die(stem);
      if (unlink((stem + ".DAT").c_str()) != 0) Die(stem);
    }
    batch.clear();
    bytes = 0;
  };
  for (const std::string& name : List(caller, "ZOTA", ".DAT")) {
    const std::string stem = caller + "/" + Stem(name);
    const std::size_t size = ReadWhole(stem + ".DAT", buffer);
    WriteWorking(stem + ".WRK", buffer, size);
    batch.push_back(name);
    bytes += size;
    if (batch.size() >= kBatchFiles || bytes >= kBatchBytes) put_in_place();
  }
  put_in_place();
  for (const std::string& name : List(caller, "ZOTA", ".TMP")) {
    const std::string stem = caller + "/" + Stem(name);
    if (renameat2(AT_FDCWD, (stem + ".TMP").c_str(), AT_FDCWD, (stem + ".DAT").c_str(),
                  RENAME_NOREPLACE) != 0) {
      Die(stem);
    }
  }
  SyncDirectory(caller, false);
}

void Setup(const std::string& caller, const std::string& host, std::size_t files,
           std::size_t bytes) {
  std::vector<char> buffer;
  unlink((caller + "/ZOTADATE").c_str());
  ReadLastReadFiles(host, buffer);
  std::vector<char> content(files == 0 ? 0 : bytes / files + 1, '0');
  std::vector<std::string> batch;
  std::size_t batch_bytes = 0;
  auto put_in_place = [&] {
    if (batch.empty()) return;
    SyncDirectory(caller, true);
    for (const std::string& stem : batch) {
      if (rename((stem + ".WRK").c_str(), (stem + ".DAT").c_str()) != 0) Die(stem);
    }
    batch.clear();
    batch_bytes = 0;
  };
  std::size_t left = bytes;
  for (std::size_t i = 1; i <= files; ++i) {
    const std::size_t size = std::min(left, bytes / files + (i <= bytes % files ? 1 : 0));
    left -= size;
    const std::string stem = caller + "/ZOTA" + std::to_string(i);
    WriteWorking(stem + ".WRK", content, size);
    batch.push_back(stem);
    batch_bytes += size;
    if (batch.size() >= kBatchFiles || batch_bytes >= kBatchBytes) put_in_place();
  }
  put_in_place();
  SyncDirectory(caller, false);
  WriteDate(caller);
}

void LogOff(const std::string& caller, const std::string& host, const std::string& user) {
  std::vector<char> buffer;
  ReadWhole(host + "/SFMCONF.DAT", buffer);
  const std::string stem = caller + "/ZOTA" + user;
  const std::size_t size = ReadWhole(stem + ".DAT", buffer);
  char pointer[4];
  for (const std::string& name : List(host, "SFMSG", ".LMR")) {
    const std::string path = host + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Die(path);
    if (pread(fd, pointer, sizeof pointer, 4) < 0) Die(path);
    close(fd);
  }
  const int fd = open((stem + ".WRK").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Die(stem);
  if (write(fd, buffer.data(), size) != static_cast<ssize_t>(size)) Die(stem);
  if (fsync(fd) != 0) Die(stem);
  close(fd);
  if (rename((stem + ".WRK").c_str(), (stem + ".DAT").c_str()) != 0) Die(stem);
  SyncDirectory(caller, false);
}

void Report(const std::string& caller, const std::string& host, const std::string& report,
            std::size_t bytes) {
  std::vector<char> buffer;
  for (const std::string& name : List(caller, "ZOTA", ".DAT")) {
    ReadWhole(caller + "/" + name, buffer);
  }
  ReadWhole(caller + "/ZOTADATE", buffer);
  ReadWhole(host + "/SFMCONF.DAT", buffer);
  ReadWhole(host + "/SFUSERS.DAT", buffer);
  const std::vector<char> text(bytes, ' ');
  const int fd = open(report.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) Die(report);
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) Die(report);
  if (fdatasync(fd) != 0) Die(report);
  const std::string dir = report.substr(0, std::max<std::size_t>(report.rfind('/'), 1));
  SyncDirectory(dir, false);
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto want = [&](const char* op, std::size_t count) {
    return !args.empty() && args[0] == op && args.size() == count + 1;
  };
  if (want("stats", 1)) {
    std::vector<char> buffer;
    for (const std::string& name : List(args[1], "ZOTA", ".DAT")) {
      ReadWhole(args[1] + "/" + name, buffer);
    }
  } else if (want("report", 4)) {
    Report(args[1], args[2], args[3], std::strtoull(args[4].c_str(), nullptr, 10));
  } else if (want("reset", 1)) {
    RewriteTallies(args[1]);
    WriteDate(args[1]);
  } else if (want("all", 2)) {
    std::vector<char> buffer;
    ReadLastReadFiles(args[2], buffer);
    RewriteTallies(args[1]);
  } else if (want("setup", 4)) {
    Setup(args[1], args[2], std::strtoull(args[3].c_str(), nullptr, 10),
          std::strtoull(args[4].c_str(), nullptr, 10));
  } else if (want("logoff", 3)) {
    LogOff(args[1], args[2], args[3]);
  } else {
    std::fprintf(stderr, "usage: see the head of bench/least_io.cc\n");
    return 2;
  }
  return 0;
}
