#include "platform/posix_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "testing/nobody.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

// The failure code and file of what `step` raised; {0, ""} when it raised nothing.
std::pair<int, std::string> FailureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& failure) {
    return {failure.code(), failure.file()};
  }
  return {0, ""};
}

std::pair<int, std::string> Fails(int code, std::string file) { return {code, std::move(file)}; }

std::string Slurp(RecordSource& records) {
  std::string bytes(records.Size(), '\0');
  EXPECT_EQ(records.ReadAt(0, bytes.data(), bytes.size()), bytes.size());
  return bytes;
}

int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

class PosixFileSystemTest : public ::testing::Test {
 protected:
  // A native path inside the temporary directory.
  std::string Native(const std::string& relative) const { return temp_.path() + "/" + relative; }
  // The same name as the board forms it, with backslashes.
  std::string Dos(const std::string& relative) const {
    std::string name = temp_.path() + "\\" + relative;
    for (char& c : name) c = c == '/' ? '\\' : c;
    return name;
  }
  void Write(const std::string& relative, const std::string& content) const {
    fs::create_directories(fs::path(Native(relative)).parent_path());
    WriteNativeFile(Native(relative), content);
  }
  std::vector<std::string> Entries(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Native(relative))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void CreateWith(const std::string& name, const std::string& content) {
    auto file = files_.CreateFile(name);
    file->Append(content);
    file->Close();
  }
  void AppendWith(const std::string& name, const std::string& content) {
    auto file = files_.AppendFile(name);
    file->Append(content);
    file->Close();
  }

  TempDir temp_;
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, WritesAndReadsByTheBoardsNames) {
  temp_.MakeDirectory("node1");
  CreateWith(temp_.path() + "\\\\node1\\ZOTA.WHO", " 12 \r\n");
  EXPECT_EQ(Entries("node1"), (std::vector<std::string>{"ZOTA.WHO"}));
  EXPECT_EQ(files_.ReadFile(Native("node1/ZOTA.WHO")), " 12 \r\n");
  EXPECT_EQ(files_.ReadFile(Dos("node1\\zota.who")), " 12 \r\n");
}

// One buffer serves file after file: a shorter file after a longer one reads as itself, and the
// buffer is not shrunk; a link and a missing file fail as ReadOwnFile fails.
TEST_F(PosixFileSystemTest, ReadOwnFileIntoReusesTheBufferAndRefusesALink) {
  const std::string longer(40000, 'x');
  Write("ZOTA1.DAT", longer);
  Write("ZOTA2.DAT", "1: 5 ; 9 \r\n");
  Write("ZOTA3.DAT", "");
  std::string buffer;
  ASSERT_EQ(files_.ReadOwnFileInto(Dos("ZOTA1.DAT"), buffer), longer.size());
  EXPECT_EQ(buffer.substr(0, longer.size()), longer);
  const std::size_t room = buffer.size();
  ASSERT_EQ(files_.ReadOwnFileInto(Dos("zota2.dat"), buffer), 11U);
  EXPECT_EQ(buffer.substr(0, 11), "1: 5 ; 9 \r\n");
  EXPECT_EQ(files_.ReadOwnFileInto(Dos("ZOTA3.DAT"), buffer), 0U);
  EXPECT_EQ(buffer.size(), room);

  fs::create_symlink(Native("ZOTA2.DAT"), Native("ZOTA4.DAT"));
  EXPECT_THROW(files_.ReadOwnFileInto(Dos("ZOTA4.DAT"), buffer), LinkRefused);
  EXPECT_EQ(FailureOf([&] { files_.ReadOwnFileInto(Dos("ZOTA5.DAT"), buffer); }),
            Fails(kFileNotFound, Dos("ZOTA5.DAT")));
}

TEST_F(PosixFileSystemTest, RelativeNamesStartAtTheCurrentDirectory) {
  std::string before = CurrentWorkingDirectory();
  EXPECT_EQ(before, fs::current_path().string());
  ASSERT_EQ(chdir(temp_.path().c_str()), 0);
  Write("sub/Notes.txt", "x");
  std::string read = files_.ReadFile("SUB\\NOTES.TXT");
  CreateWith("sub\\NEW.TXT", "y");
  EXPECT_EQ(CurrentWorkingDirectory(), fs::canonical(temp_.path()).string());
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(read, "x");
  EXPECT_EQ(ReadNativeFile(Native("sub/NEW.TXT")), "y");
}

TEST_F(PosixFileSystemTest, FindsABoardsFilesInLowerCase) {
  Write("board/msgs/sfmsg01.lmr", std::string("\x05\x00\x00\x00", 4));
  Write("board/Users/sfusers.dat", "user");
  EXPECT_EQ(files_.ReadFile(Dos("BOARD\\USERS\\SFUSERS.DAT")), "user");
  EXPECT_TRUE(files_.FileExists(Dos("BOARD\\MSGS\\SFMSG01.LMR")));
  EXPECT_FALSE(files_.FileExists(Dos("BOARD\\MSGS\\SFMSG02.LMR")));
  auto records = files_.OpenRecords(Dos("BOARD\\MSGS\\SFMSG01.LMR"));
  EXPECT_EQ(Slurp(*records), std::string("\x05\x00\x00\x00", 4));
  EXPECT_EQ(files_.ListMatches(Dos("Board\\Msgs"), "SFMSG*.LMR"),
            (std::vector<std::string>{"SFMSG01.LMR"}));
}

TEST_F(PosixFileSystemTest, PrefersTheExactNameThenUpperThenLowerThenTheFirstInOrder) {
  Write("zota.cfg", "lower");
  Write("ZOTA.CFG", "upper");
  Write("Zota.Cfg", "mixed");
  Write("zotadate", "lower");
  Write("ZotaDate", "mixed");
  Write("Zota.Who", "mixed");
  Write("ZoTa.WhO", "mixed 2");
  EXPECT_EQ(files_.ReadFile(Native("zota.cfg")), "lower");
  EXPECT_EQ(files_.ReadFile(Native("Zota.Cfg")), "mixed");
  EXPECT_EQ(files_.ReadFile(Native("zOTA.cFG")), "upper");
  EXPECT_EQ(files_.ReadFile(Native("ZOTADATE")), "lower");
  EXPECT_EQ(files_.ReadFile(Native("zota.who")), "mixed 2");
}

TEST_F(PosixFileSystemTest, ANewFileTakesItsNameAsFormedUnlessOneExistsInUpperOrLowerCase) {
  Write("zota.who", "old");
  Write("zotadate", "old");
  Write("zota7.dat", "old");
  Write("Report.Txt", "old");
  Write("Zota.Err", "old");
  CreateWith(Dos("ZOTA.WHO"), "new");
  AppendWith(Dos("REPORT.TXT"), "+");  // an append finds any spelling
  files_.Replace(Native("zotadate"), Dos("ZOTA7.DAT"));
  CreateWith(Dos("ZOTA12.DAT"), "fresh");
  // Making a file never lists the directory: a spelling of mixed case is not looked for.
  CreateWith(Dos("ZOTA.ERR"), "new");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Report.Txt", "ZOTA.ERR", "ZOTA12.DAT", "Zota.Err",
                                                 "zota.who", "zota7.dat"}));
  EXPECT_EQ(ReadNativeFile(Native("zota.who")), "new");
  EXPECT_EQ(ReadNativeFile(Native("Report.Txt")), "old+");
  EXPECT_EQ(ReadNativeFile(Native("zota7.dat")), "old");
  EXPECT_EQ(files_.ReadFile(Dos("ZOTA.ERR")), "new");
}

TEST_F(PosixFileSystemTest, FailuresCarryTheirCodeAndTheNameAsGiven) {
  Write("ZOTA.CFG", "cfg");
  Write("ZOTA1.DAT", "one");
  Write("zota2.dat", "two");
  temp_.MakeDirectory("ZOTA3.DAT");
  std::string missing = Dos("ZOTA.WHO");
  std::string no_dir = Dos("NODIR\\ZOTA.WHO");
  std::string file_as_dir = Dos("ZOTA.CFG\\ZOTA.WHO");
  std::string dir = Dos("ZOTA3.DAT");
  std::string long_name = Dos(std::string(300, 'A'));
  const struct {
    const char* what;
    std::function<void()> step;
    std::pair<int, std::string> failure;
  } cases[] = {
      {"read missing", [&] { files_.ReadFile(missing); }, Fails(53, missing)},
      {"read in missing dir", [&] { files_.ReadFile(no_dir); }, Fails(76, no_dir)},
      {"read below a file", [&] { files_.ReadFile(file_as_dir); }, Fails(76, file_as_dir)},
      {"read a directory", [&] { files_.ReadFile(dir); }, Fails(75, dir)},
      {"read empty name", [&] { files_.ReadFile(""); }, Fails(64, "")},
      {"read long name", [&] { files_.ReadFile(long_name); }, Fails(64, long_name)},
      {"create in missing dir", [&] { files_.CreateFile(no_dir); }, Fails(76, no_dir)},
      {"create over a directory", [&] { files_.CreateFile(dir); }, Fails(75, dir)},
      {"append in missing dir", [&] { files_.AppendFile(no_dir); }, Fails(76, no_dir)},
      {"records in missing dir", [&] { files_.OpenRecords(no_dir); }, Fails(76, no_dir)},
      {"records of a directory", [&] { files_.OpenRecords(dir); }, Fails(75, dir)},
      {"delete missing", [&] { files_.Delete(missing); }, Fails(53, missing)},
      {"delete in missing dir", [&] { files_.Delete(no_dir); }, Fails(76, no_dir)},
      {"delete a directory", [&] { files_.Delete(dir); }, Fails(75, dir)},
      {"rename from missing", [&] { files_.Rename(missing, Dos("X")); }, Fails(53, missing)},
      {"rename onto existing", [&] { files_.Rename(Dos("ZOTA1.DAT"), Dos("ZOTA.CFG")); },
       Fails(58, Dos("ZOTA.CFG"))},
      {"rename onto existing in another case",
       [&] { files_.Rename(Dos("ZOTA1.DAT"), Dos("ZOTA2.DAT")); }, Fails(58, Dos("ZOTA2.DAT"))},
      {"rename into missing dir", [&] { files_.Rename(Dos("ZOTA1.DAT"), no_dir); },
       Fails(76, no_dir)},
      {"replace from missing", [&] { files_.Replace(missing, Dos("ZOTA1.DAT")); },
       Fails(53, missing)},
      {"list missing dir", [&] { files_.ListMatches(Dos("NODIR"), "*.*"); },
       Fails(76, Dos("NODIR"))},
      {"list a file", [&] { files_.ListMatches(Dos("ZOTA.CFG"), "*.*"); },
       Fails(76, Dos("ZOTA.CFG"))},
      {"lock in missing dir", [&] { files_.Lock(no_dir, LockMode::kShared, 0); },
       Fails(76, no_dir)},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.step), c.failure) << c.what;
  // Nothing was changed or created by the failing calls.
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"ZOTA.CFG", "ZOTA1.DAT", "ZOTA3.DAT", "zota2.dat"}));
  EXPECT_EQ(ReadNativeFile(Native("ZOTA.CFG")), "cfg");
  EXPECT_EQ(ReadNativeFile(Native("ZOTA1.DAT")), "one");
  EXPECT_EQ(ReadNativeFile(Native("zota2.dat")), "two");
}

// Runs `step` without the right to override file permissions: as root, in a child process
// that has become nobody. Returns the failure code raised, 0 for none.
int CodeWithoutPrivileges(const std::function<void()>& step) {
  if (geteuid() != 0) return FailureOf(step).first;
  pid_t child = fork();
  if (child == 0) {
    if (!BecomeNobody()) _exit(1);
    _exit(FailureOf(step).first);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PosixFileSystemTest, PermissionDeniedIs70) {
  chmod(temp_.path().c_str(), 0755);
  // Out of nobody's reach every step would fail with 70 for the wrong reason.
  if (geteuid() == 0 && !NobodyMay(temp_.path(), X_OK)) {
    GTEST_SKIP() << "nobody, whom the test becomes as root, cannot reach " << temp_.path()
                 << ": the temporary directory (TMPDIR) must be open to all users";
  }
  Write("locked/ZOTA.CFG", "cfg");
  Write("readonly/ZOTA.DAT", "dat");
  chmod(Native("locked/ZOTA.CFG").c_str(), 0);
  chmod(Native("locked").c_str(), 0555);
  chmod(Native("readonly").c_str(), 0555);
  EXPECT_EQ(CodeWithoutPrivileges([&] { files_.ReadFile(Dos("locked\\ZOTA.CFG")); }), 70);
  EXPECT_EQ(CodeWithoutPrivileges([&] { files_.CreateFile(Dos("locked\\ZOTA.WHO")); }), 70);
  EXPECT_EQ(CodeWithoutPrivileges([&] { files_.Delete(Dos("readonly\\ZOTA.DAT")); }), 70);
  EXPECT_TRUE(NativeFileExists(Native("readonly/ZOTA.DAT")));
}

TEST_F(PosixFileSystemTest, DiskFullIsRaisedByTheWriteOrTheClose) {
  if (!NativeFileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto small = files_.CreateFile("/dev/full");
  small->Append("a line\r\n");  // still buffered
  EXPECT_EQ(FailureOf([&] { small->Close(); }), Fails(61, "/dev/full"));
  EXPECT_EQ(FailureOf([&] { small->Close(); }), Fails(0, ""));

  auto large = files_.AppendFile("\\dev\\full");
  EXPECT_EQ(FailureOf([&] { large->Append(std::string(std::size_t{100} * 1024, 'x')); }),
            Fails(61, "\\dev\\full"));
  EXPECT_EQ(FailureOf([&] { large.reset(); }), Fails(0, ""));  // the destructor never throws
}

TEST(FailureCodeForErrnoTest, MapsEveryKindOfFailure) {
  static const struct {
    int error;
    int code;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {EEXIST, 58}, {EACCES, 70}, {EPERM, 70},
      {EROFS, 70},  {ENOSPC, 61},  {EDQUOT, 61}, {EMFILE, 67}, {ENFILE, 67},
      {EIO, 57},    {EXDEV, 74},   {EINVAL, 64}, {EISDIR, 75}, {ENAMETOOLONG, 64},
      {EBUSY, 75},  {ETXTBSY, 75}, {ELOOP, 75},  {ENOMEM, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureCodeForErrno(c.error), c.code) << c.error;
}

TEST_F(PosixFileSystemTest, AppendStartsAtTheFirstCtrlZOfTheLast128Bytes) {
  const std::string early = "A\x1a" + std::string(200, 'B');
  const std::string edge = std::string(72, 'A') + "\x1a" + std::string(127, 'B');
  static const struct {
    const char* what;
    std::string before;
    std::string appended;
    std::string after;
  } cases[] = {
      {"no Ctrl-Z", "ABC\r\n", "DE\r\n", "ABC\r\nDE\r\n"},
      {"Ctrl-Z at the end", "ABC\r\n\x1a", "DE\r\n", "ABC\r\nDE\r\n"},
      {"first of several", "ABC\x1aXYZ\x1a\x1a", "D", "ABCDXYZ\x1a\x1a"},
      {"new text beyond the old end", "AB\x1a\x1a", "CDEF", "ABCDEF"},
      {"only Ctrl-Z", "\x1a\x1a\x1a", "X", "X\x1a\x1a"},
      {"Ctrl-Z before the last 128 bytes", early, "C", early + "C"},
      {"Ctrl-Z 128 bytes from the end", edge, "C",
       std::string(72, 'A') + "C" + std::string(127, 'B')},
  };
  for (const auto& c : cases) {
    Write("REPORT.TXT", c.before);
    AppendWith(Dos("REPORT.TXT"), c.appended);
    EXPECT_EQ(ReadNativeFile(Native("REPORT.TXT")), c.after) << c.what;
    Write("REPORT.TXT", c.before);
    files_.AppendWhole(Dos("REPORT.TXT"), c.appended);
    EXPECT_EQ(ReadNativeFile(Native("REPORT.TXT")), c.after) << c.what << ", in one write";
  }
  AppendWith(Dos("NEW.TXT"), "first\r\n");
  AppendWith(Dos("NEW.TXT"), "second\r\n");
  EXPECT_EQ(ReadNativeFile(Native("NEW.TXT")), "first\r\nsecond\r\n");
  files_.AppendWhole(Dos("new2.txt"), "first\r\n");
  files_.AppendWhole(Dos("NEW2.TXT"), "second\r\n");
  EXPECT_EQ(ReadNativeFile(Native("new2.txt")), "first\r\nsecond\r\n");
}

// While it lives, a file may grow to `limit` bytes at most: a write beyond stops where the
// limit is (in part) and the next one fails with EFBIG, as on a disk that fills up half-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_;
  sighandler_t old_handler_;
};

TEST_F(PosixFileSystemTest, AnAppendInOneWriteThatFailsLeavesTheFileAsItWas) {
  const std::string text(5000, 'n');
  static const struct {
    const char* what;
    const char* before;  // nullptr: no file
  } cases[] = {
      {"an old report", "old report\r\n"},
      {"a Ctrl-Z the append writes over", "old report\r\n\x1a\x1a tail"},
      {"no file", nullptr},
  };
  for (const auto& c : cases) {
    fs::remove(Native("REPORT.TXT"));
    if (c.before != nullptr) Write("REPORT.TXT", c.before);
    std::pair<int, std::string> failure;
    {
      FileSizeLimit limit(2000);  // the write reaches the file in part, then fails
      failure = FailureOf([&] { files_.AppendWhole(Dos("REPORT.TXT"), text); });
    }
    EXPECT_EQ(failure, Fails(kDiskFull, Dos("REPORT.TXT"))) << c.what;
    if (c.before == nullptr) {
      EXPECT_FALSE(fs::exists(Native("REPORT.TXT"))) << c.what;
    } else {
      EXPECT_EQ(ReadNativeFile(Native("REPORT.TXT")), c.before) << c.what;
    }
  }
  if (NativeFileExists("/dev/full")) {
    EXPECT_EQ(FailureOf([&] { files_.AppendWhole("/dev/full", text); }),
              Fails(kDiskFull, "/dev/full"));
  }
}

// Log-offs on several nodes may log a failed conference at the same moment, and two reports may
// be appended at once: no append may write over another's. Where the log has another name too,
// the first append puts a copy in its place while the others wait for the old file, and they
// then append to the copy.
TEST_F(PosixFileSystemTest, AppendsInOneWriteAtTheSameTimeKeepEveryText) {
  constexpr int kWriters = 4;
  constexpr int kAppends = 40;
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "with another name" : "with one name");
    const std::string old_log = "old entry\r\n\x1a";
    Write("ZOTA.ERR", old_log);
    if (linked) fs::create_hard_link(Native("ZOTA.ERR"), Native("ZOTA.BAK"));
    // Held by the test at first, so that every writer opens the old file and waits for it.
    const int held = linked ? open(Native("ZOTA.ERR").c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (linked) {
      ASSERT_EQ(flock(held, LOCK_EX), 0);
    }
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        for (int i = 0; i < kAppends; ++i) {
          std::string text = "writer " + std::to_string(w) + " entry " + std::to_string(i) + "\r\n";
          if (w % 2 == 0 || linked) {
            files_.AppendOwnWhole(Dos("ZOTA.ERR"), text);
          } else {
            files_.AppendWhole(Dos("ZOTA.ERR"), text);
          }
        }
      });
    }
    if (linked) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      close(held);
    }
    for (std::thread& writer : writers) writer.join();
    std::string log = ReadNativeFile(Native("ZOTA.ERR"));
    EXPECT_EQ(log.rfind("old entry\r\n", 0), 0u);
    EXPECT_EQ(log.find('\x1a'), std::string::npos);
    for (int w = 0; w < kWriters; ++w) {
      for (int i = 0; i < kAppends; ++i) {
        std::string text = "writer " + std::to_string(w) + " entry " + std::to_string(i) + "\r\n";
        EXPECT_NE(log.find(text), std::string::npos) << text;
      }
    }
    if (linked) {
      EXPECT_EQ(ReadNativeFile(Native("ZOTA.BAK")), old_log);
    }
    fs::remove(Native("ZOTA.BAK"));
  }
}

TEST_F(PosixFileSystemTest, SyncsADirectoryAndItsFileSystem) {
  Write("Node/ZOTA1.DAT", "1: 1 ; 1 \r\n");
  for (const std::string& directory : {Dos("Node"), Dos("NODE"), Native("node")}) {
    EXPECT_EQ(FailureOf([&] { files_.SyncDirectory(directory); }), Fails(0, "")) << directory;
    EXPECT_EQ(FailureOf([&] { files_.SyncFileSystem(directory); }), Fails(0, "")) << directory;
  }
  EXPECT_EQ(FailureOf([&] { files_.SyncDirectory(Dos("Gone")); }),
            Fails(kPathNotFound, Dos("Gone")));
  EXPECT_EQ(FailureOf([&] { files_.SyncFileSystem(Dos("Node\\ZOTA1.DAT")); }),
            Fails(kPathNotFound, Dos("Node\\ZOTA1.DAT")));
}

TEST_F(PosixFileSystemTest, WritableFileBuffersSyncsAndClosesOnce) {
  const std::string big(200 * 1024 + 17, 'z');
  auto file = files_.CreateFile(Dos("ZOTA9.WRK"));
  file->Append("head,");
  file->Append(big);
  file->Append(",tail");
  file->Sync();
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "head," + big + ",tail");
  file->Append("!");
  file->Close();
  file->Close();
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "head," + big + ",tail!");
  EXPECT_EQ(FailureOf([&] { file->Append("late"); }).first, 52);

  { files_.CreateFile(Dos("ZOTA9.WRK"))->Append("dropped without Close"); }
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "dropped without Close");
  CreateWith(Dos("ZOTA9.WRK"), "");
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "");
}

TEST_F(PosixFileSystemTest, RecordFilesAreReadInPlaceAndNeverCreated) {
  auto missing = files_.OpenRecords(Dos("SFMSG07.LMR"));
  char buffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(missing->Size(), 0u);
  EXPECT_EQ(missing->ReadAt(0, buffer, 8), 0u);
  EXPECT_FALSE(NativeFileExists(Native("SFMSG07.LMR")));

  Write("sfmsg08.lmr", "");
  EXPECT_EQ(files_.OpenRecords(Dos("SFMSG08.LMR"))->Size(), 0u);

  Write("SFMSG09.LMR", "0123456789");
  auto records = files_.OpenRecords(Dos("SFMSG09.LMR"));
  EXPECT_EQ(records->Size(), 10u);
  EXPECT_EQ(records->ReadAt(8, buffer, 4), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(records->ReadAt(10, buffer, 4), 0u);
  EXPECT_EQ(records->ReadAt(1ull << 40, buffer, 4), 0u);
}

TEST_F(PosixFileSystemTest, ManyRecordFilesStayOpenWithoutDescriptors) {
  Write("SFMSG01.LMR", "1234");
  int before = OpenDescriptorCount();
  std::vector<std::unique_ptr<RecordSource>> open;
  open.reserve(1500);
  for (int i = 0; i < 1500; ++i) open.push_back(files_.OpenRecords(Dos("SFMSG01.LMR")));
  EXPECT_EQ(OpenDescriptorCount(), before);
  char buffer[4];
  EXPECT_EQ(open.back()->ReadAt(0, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "1234");
}

TEST_F(PosixFileSystemTest, ARecordIsReadInOneStepKeepingNothingOpen) {
  Write("msgs/sfmsg01.lmr", "0123456789");
  Write("msgs/SFMSG02.LMR", "");
  temp_.MakeDirectory("msgs/SFMSG03.LMR");
  int before = OpenDescriptorCount();
  char buffer[4] = {1, 1, 1, 1};
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG01.LMR"), 4, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "4567");
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG01.LMR"), 8, buffer, 4), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG01.LMR"), 1ull << 40, buffer, 4), 0u);
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG02.LMR"), 0, buffer, 4), 0u);
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG07.LMR"), 0, buffer, 4), 0u);
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(Entries("msgs"),
            (std::vector<std::string>{"SFMSG02.LMR", "SFMSG03.LMR", "sfmsg01.lmr"}));
  EXPECT_EQ(FailureOf([&] { files_.ReadRecordsAt(Dos("msgs\\SFMSG03.LMR"), 0, buffer, 4); }),
            Fails(75, Dos("msgs\\SFMSG03.LMR")));
  EXPECT_EQ(FailureOf([&] { files_.ReadRecordsAt(Dos("nodir\\SFMSG01.LMR"), 0, buffer, 4); }),
            Fails(76, Dos("nodir\\SFMSG01.LMR")));
}

TEST_F(PosixFileSystemTest, ListsOrdinaryMatchingFilesAndLinksUpperCasedInNaturalOrder) {
  for (const char* name : {"ZOTA10.DAT", "zota2.dat", "ZOTA12345.DAT", "ZOTA1.TMP", "ZOTA.DAT",
                           ".ZOTA4.DAT", "ZOTA7.DAT.WRK", "target", "ZOTA.WHO"}) {
    Write(name, "x");
  }
  temp_.MakeDirectory("ZOTA3.DAT");
  fs::create_symlink("target", Native("ZOTA5.DAT"));
  fs::create_symlink("nowhere", Native("ZOTA6.DAT"));
  EXPECT_EQ(files_.ListMatches(temp_.path(), "ZOTA*.DAT"),
            (std::vector<std::string>{"ZOTA.DAT", "ZOTA2.DAT", "ZOTA5.DAT", "ZOTA6.DAT",
                                      "ZOTA10.DAT", "ZOTA12345.DAT"}));
  EXPECT_EQ(files_.ListMatches(temp_.path() + "\\", "zota*.tmp"),
            (std::vector<std::string>{"ZOTA1.TMP"}));
  EXPECT_EQ(files_.ListMatches(temp_.path(), "*.XYZ"), (std::vector<std::string>{}));
}

TEST_F(PosixFileSystemTest, ListsOwnEntriesAsTheyStandForSeveralPatternsAtOnce) {
  for (const char* name : {"ZOTA10.DAT", "zota2.dat", "ZOTA2.DAT", "Zota3.Dat", "zota1.Tmp",
                           "ZOTA4.WRK", ".zota4.dat"}) {
    Write(name, "x");
  }
  temp_.MakeDirectory("ZOTA5.DAT");
  EXPECT_EQ(
      files_.ListOwnEntries(temp_.path(), {"ZOTA*.DAT", "ZOTA*.TMP"}),
      (std::vector<std::string>{"zota1.Tmp", "ZOTA2.DAT", "zota2.dat", "Zota3.Dat", "ZOTA10.DAT"}));
  EXPECT_EQ(files_.ListOwnEntries(temp_.path(), {"zota3.dat"}),
            (std::vector<std::string>{"Zota3.Dat"}));
  fs::create_symlink("nowhere", Native("Zota6.Tmp"));
  EXPECT_EQ(FailureOf([&] {
              files_.ListOwnEntries(temp_.path(), {"ZOTA*.DAT", "ZOTA*.TMP"});
            }),
            Fails(75, temp_.path() + "\\Zota6.Tmp"));
}

TEST_F(PosixFileSystemTest, RenameMovesAndReplaceReplaces) {
  Write("ZOTA4.DAT", "old");
  Write("ZOTA4.WRK", "new");
  files_.Rename(Dos("zota4.dat"), Dos("ZOTA4.TMP"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ZOTA4.TMP", "ZOTA4.WRK"}));
  EXPECT_EQ(ReadNativeFile(Native("ZOTA4.TMP")), "old");

  files_.Replace(Dos("ZOTA4.WRK"), Dos("ZOTA4.TMP"));
  files_.Replace(Dos("ZOTA4.TMP"), Dos("ZOTA4.DAT"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ZOTA4.DAT"}));
  EXPECT_EQ(ReadNativeFile(Native("ZOTA4.DAT")), "new");

  files_.Delete(Dos("zota4.DAT"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{}));
}

TEST_F(PosixFileSystemTest, FileExistsOnlyForOrdinaryFiles) {
  Write("ZOTA.WHO", "");
  temp_.MakeDirectory("ZOTADIR");
  EXPECT_TRUE(files_.FileExists(Dos("zota.who")));
  EXPECT_FALSE(files_.FileExists(Dos("ZOTADIR")));
  EXPECT_FALSE(files_.FileExists(Dos("ZOTA.ERR")));
  EXPECT_FALSE(files_.FileExists(Dos("NODIR\\ZOTA.WHO")));
  EXPECT_FALSE(files_.FileExists(Dos("ZOTA.WHO\\X")));
}

TEST_F(PosixFileSystemTest, FileExistsInCommonCaseLooksForTheSpellingsACreatedFileTakes) {
  Write("ZOTA1.DAT", "");
  Write("zota2.dat", "");
  Write("Zota3.Dat", "");
  temp_.MakeDirectory("ZOTA4.DAT");
  EXPECT_TRUE(files_.FileExistsInCommonCase(Dos("ZOTA1.DAT")));
  EXPECT_TRUE(files_.FileExistsInCommonCase(Dos("zota1.dat")));
  EXPECT_TRUE(files_.FileExistsInCommonCase(Dos("ZOTA2.DAT")));
  EXPECT_TRUE(files_.FileExistsInCommonCase(Dos("Zota3.Dat")));
  EXPECT_FALSE(files_.FileExistsInCommonCase(Dos("ZOTA3.DAT")));
  EXPECT_TRUE(files_.FileExists(Dos("ZOTA3.DAT")));
  EXPECT_FALSE(files_.FileExistsInCommonCase(Dos("ZOTA4.DAT")));
  EXPECT_FALSE(files_.FileExistsInCommonCase(Dos("NODIR\\ZOTA1.DAT")));
}

// Whoever can write the caller directory may put a link where one of the program's own files
// should be, naming a file of someone else's or nothing yet: every call for those files refuses
// it, under the name as written or found in lower case, and the link and what it names stay.
TEST_F(PosixFileSystemTest, OwnFileCallsRefuseALinkInTheFilesPlace) {
  Write("outside/precious", "precious data");
  const std::string precious = Native("outside/precious");
  const std::string nothing = Native("outside/nothing");
  const std::string name = Dos("ZOTA1.DAT");
  const struct {
    const char* call;
    std::function<void()> run;
  } calls[] = {
      {"ReadOwnFile", [&] { files_.ReadOwnFile(name); }},
      {"AppendOwnFile", [&] { files_.AppendOwnFile(name)->Append("x"); }},
      {"CreateFile", [&] { files_.CreateFile(name)->Append("x"); }},
      {"ReadOwnFileWithAttributes",
       [&] {
         std::string buffer;
         std::optional<FileAttributes> attributes;
         files_.ReadOwnFileWithAttributes(name, buffer, attributes);
       }},
      {"CreateReplacement of", [&] { files_.CreateReplacement(Dos("ZOTA9.WRK"), name); }},
      {"CreateReplacement in place", [&] { files_.CreateReplacement(name, name); }},
      {"FileExists", [&] { files_.FileExists(name); }},
      {"FileExistsInCommonCase", [&] { files_.FileExistsInCommonCase(name); }},
      {"Rename from", [&] { files_.Rename(name, Dos("ZOTA1.TMP")); }},
      {"Rename to", [&] { files_.Rename(Dos("ZOTA9.WRK"), name); }},
      {"Replace from", [&] { files_.Replace(name, Dos("ZOTA1.TMP")); }},
      {"Replace to", [&] { files_.Replace(Dos("ZOTA9.WRK"), name); }},
      {"Lock", [&] { files_.Lock(name, LockMode::kShared, 0); }},
  };
  const struct {
    const char* link;
    std::string target;
  } links[] = {{"ZOTA1.DAT", precious}, {"ZOTA1.DAT", nothing}, {"zota1.dat", precious}};
  for (const auto& link : links) {
    for (const auto& call : calls) {
      SCOPED_TRACE(std::string(call.call) + " with " + link.link + " -> " + link.target);
      fs::create_symlink(link.target, Native(link.link));
      Write("ZOTA9.WRK", "new");
      EXPECT_EQ(FailureOf(call.run), Fails(75, name));
      EXPECT_EQ(fs::read_symlink(Native(link.link)), link.target);
      EXPECT_EQ(ReadNativeFile(precious), "precious data");
      EXPECT_FALSE(fs::exists(nothing));
      std::vector<std::string> entries = {"ZOTA9.WRK", link.link, "outside"};
      std::sort(entries.begin(), entries.end());
      EXPECT_EQ(Entries(), entries);
      fs::remove(Native(link.link));
    }
  }
}

// A working file is made anew: a link, a stale file or nothing under its name, and afterwards a
// file of its own there. What a link named is never touched.
TEST_F(PosixFileSystemTest, CreateNewFileRemovesWhatStandsUnderTheNameAndCreatesItExclusively) {
  Write("outside/precious", "precious data");
  const std::string name = Dos("ZOTA1.WRK");
  for (const std::string& target : {Native("outside/precious"), Native("outside/nothing")}) {
    fs::create_symlink(target, Native("ZOTA1.WRK"));
    files_.CreateNewFile(name)->Append("new");
    EXPECT_FALSE(fs::is_symlink(Native("ZOTA1.WRK"))) << target;
    EXPECT_EQ(ReadNativeFile(Native("ZOTA1.WRK")), "new") << target;
    fs::remove(Native("ZOTA1.WRK"));
  }
  Write("ZOTA1.WRK", "stale and longer");
  files_.CreateNewFile(name)->Append("new");
  EXPECT_EQ(ReadNativeFile(Native("ZOTA1.WRK")), "new");
  EXPECT_EQ(ReadNativeFile(Native("outside/precious")), "precious data");
  EXPECT_EQ(Entries("outside"), (std::vector<std::string>{"precious"}));

  temp_.MakeDirectory("ZOTA2.WRK");
  EXPECT_EQ(FailureOf([&] { files_.CreateNewFile(Dos("ZOTA2.WRK")); }),
            Fails(75, Dos("ZOTA2.WRK")));
  EXPECT_EQ(FailureOf([&] { files_.CreateNewFile(Dos("nodir\\ZOTA1.WRK")); }),
            Fails(76, Dos("nodir\\ZOTA1.WRK")));
}

// What a file found under a name had is left to every other name of it (a backup made with
// `cp -al`, a link made by hand): a file is made anew, or appended to in a copy that takes its
// place, never written where it stands.
TEST_F(PosixFileSystemTest, AFileWrittenAnewLeavesTheOtherNamesOfTheOldOneAsTheyWere) {
  const std::string entry = "Date:Dec 21,95\r\n";
  const std::string marks(20, '\x1a');
  const struct {
    const char* what;
    const char* file;
    std::string before;
    std::function<void()> write;
    std::string after;
  } cases[] = {
      {"ZOTA.WHO made anew in its own place", "ZOTA.WHO", " 12 \r\n",
       [&] { files_.CreateReplacement(Dos("ZOTA.WHO"), Dos("ZOTA.WHO"))->Append(" 3 \r\n"); },
       " 3 \r\n"},
      {"a working file made anew", "FILE.WRK", "left by a killed run",
       [&] { files_.CreateReplacement(Dos("FILE.WRK"), Dos("FILE"))->Append("new"); }, "new"},
      {"ZOTA.ERR appended to", "ZOTA.ERR", "old entry\r\n",
       [&] { files_.AppendOwnWhole(Dos("ZOTA.ERR"), entry); }, "old entry\r\n" + entry},
      {"ZOTA.ERR appended to from a Ctrl-Z on", "ZOTA.ERR", "old entry\r\n" + marks,
       [&] { files_.AppendOwnWhole(Dos("ZOTA.ERR"), entry); },
       "old entry\r\n" + entry + marks.substr(entry.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Native("backup"));
    temp_.MakeDirectory("backup");
    Write(c.file, c.before);
    fs::create_hard_link(Native(c.file), Native("backup/" + std::string(c.file)));
    c.write();
    EXPECT_EQ(ReadNativeFile(Native(c.file)), c.after);
    EXPECT_EQ(fs::hard_link_count(Native(c.file)), 1u);
    EXPECT_EQ(ReadNativeFile(Native("backup/" + std::string(c.file))), c.before);
    EXPECT_EQ(Entries(), (std::vector<std::string>{c.file, "backup"}));
    fs::remove(Native(c.file));
  }
}

// Two log-ons on two nodes at once both write ZOTA.WHO anew: neither finds the other's file in
// its way, and the file holds one of the two lines whole.
TEST_F(PosixFileSystemTest, TwoRunsMakingOneFileAnewAtOnceBothSucceed) {
  constexpr int kWrites = 2000;
  const std::string name = Dos("ZOTA.WHO");
  std::vector<std::thread> writers;
  writers.reserve(2);
  std::vector<std::pair<int, std::string>> failures(2);
  for (int w = 0; w < 2; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kWrites && failures[w].first == 0; ++i) {
        failures[w] = FailureOf(
            [&] { files_.CreateReplacement(name, name)->Append(w == 0 ? " 12 \r\n" : " 7 \r\n"); });
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures[0], Fails(0, ""));
  EXPECT_EQ(failures[1], Fails(0, ""));
  const std::string who = ReadNativeFile(Native("ZOTA.WHO"));
  EXPECT_TRUE(who == " 12 \r\n" || who == " 7 \r\n") << who;
}

// The umask of the process while it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }

 private:
  mode_t saved_;
};

mode_t PermissionsOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A file written to take the place of another keeps the other's permission bits (not its set-id
// bits), whatever the umask; a file that replaces none follows the umask.
TEST_F(PosixFileSystemTest, AFileThatReplacesAnotherKeepsItsMode) {
  ScopedUmask mask(077);
  const auto replacement = [&](const char* working, const char* replaced) {
    return [=, this] { files_.CreateReplacement(Dos(working), Dos(replaced))->Append("new"); };
  };
  const struct {
    const char* what;
    const char* file;  // the file replaced, made with `mode` first when it is not 0
    mode_t mode;
    std::function<void()> write;
    const char* result;  // the file written
    mode_t expected;
  } cases[] = {
      {"a tally", "ZOTA2.DAT", 0640, replacement("ZOTA2.WRK", "ZOTA2.DAT"), "ZOTA2.WRK", 0640},
      {"a tally found in lower case", "zota3.dat", 0664, replacement("ZOTA3.WRK", "ZOTA3.DAT"),
       "ZOTA3.WRK", 0664},
      {"a bulletin", "BULL.TXT", 0644, replacement("BULL.TXT.WRK", "BULL.TXT"), "BULL.TXT.WRK",
       0644},
      {"in its own place", "ZOTA.WHO", 0604, replacement("ZOTA.WHO", "ZOTA.WHO"), "ZOTA.WHO", 0604},
      {"without its set-id bits", "ZOTA4.DAT", 06750, replacement("ZOTA4.WRK", "ZOTA4.DAT"),
       "ZOTA4.WRK", 0750},
      {"with the attributes read", "ZOTA5.DAT", 0444,
       [&] {
         std::string buffer;
         std::optional<FileAttributes> attributes;
         files_.ReadOwnFileWithAttributes(Dos("ZOTA5.DAT"), buffer, attributes);
         ASSERT_TRUE(attributes.has_value());
         auto file = files_.CreateNewFile(Dos("ZOTA5.WRK"));
         file->TakeAttributes(*attributes);
         file->Append("new");
       },
       "ZOTA5.WRK", 0444},
      {"ZOTA.ERR appended to in a copy", "ZOTA.ERR", 0660,
       [&] {
         fs::create_hard_link(Native("ZOTA.ERR"), Native("backup/ZOTA.ERR"));
         files_.AppendOwnWhole(Dos("ZOTA.ERR"), "new");
       },
       "ZOTA.ERR", 0660},
      {"none replaced", nullptr, 0, replacement("ZOTA6.WRK", "ZOTA6.DAT"), "ZOTA6.WRK", 0600},
  };
  temp_.MakeDirectory("backup");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file != nullptr) {
      Write(c.file, "old");
      ASSERT_EQ(chmod(Native(c.file).c_str(), c.mode), 0);
    }
    c.write();
    EXPECT_EQ(PermissionsOf(Native(c.result)), c.expected);
  }
}

// The owner and group go with the mode where the run may give them, which a run as root may.
TEST_F(PosixFileSystemTest, AsRootAFileThatReplacesAnotherKeepsItsOwnerAndGroupToo) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file another owner";
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;
  temp_.MakeDirectory("backup");
  for (const char* file : {"ZOTA2.DAT", "ZOTA.ERR"}) {
    Write(file, "old");
    ASSERT_EQ(chown(Native(file).c_str(), kNobody, kNogroup), 0);
  }
  files_.CreateReplacement(Dos("ZOTA2.WRK"), Dos("ZOTA2.DAT"))->Append("new");
  fs::create_hard_link(Native("ZOTA.ERR"), Native("backup/ZOTA.ERR"));
  files_.AppendOwnWhole(Dos("ZOTA.ERR"), "new");
  for (const char* file : {"ZOTA2.WRK", "ZOTA.ERR"}) {
    struct stat st {};
    ASSERT_EQ(stat(Native(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody) << file;
    EXPECT_EQ(st.st_gid, kNogroup) << file;
  }
}

// A close that fails once all that was written is synced loses nothing: the write succeeded.
// The descriptor is closed under the file here, so that its own close fails.
TEST_F(PosixFileSystemTest, ACloseThatFailsAfterTheSyncIsNoFailure) {
  const auto close_under = [&](const std::string& relative) {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (fs::read_symlink(entry.path(), error) == fs::path(Native(relative))) {
        close(std::stoi(entry.path().filename().string()));
        return;
      }
    }
    ADD_FAILURE() << relative << " is not open";
  };
  const std::string big(std::size_t{64} * 1024, 'x');
  auto synced = files_.CreateFile(Dos("ZOTA1.WRK"));
  synced->Append(big);
  synced->Sync();
  close_under("ZOTA1.WRK");
  EXPECT_EQ(FailureOf([&] { synced->Close(); }), Fails(0, ""));

  auto written_since = files_.CreateFile(Dos("ZOTA2.WRK"));
  written_since->Sync();
  written_since->Append(big);
  close_under("ZOTA2.WRK");
  EXPECT_NE(FailureOf([&] { written_since->Close(); }).first, 0);
}

// The own-file listing refuses any link named like a match, naming nothing included; the other
// listing and the calls for the board's files and the report follow links, as sysops place them.
TEST_F(PosixFileSystemTest, OwnFileListingRefusesMatchingLinksAndTheOtherCallsFollowThem) {
  Write("ZOTA1.DAT", "x");
  Write("board/REPORT.TXT", "report\r\n");
  fs::create_symlink(Native("board/REPORT.TXT"), Native("ZOTA5.WRK"));
  fs::create_symlink(Native("board/REPORT.TXT"), Native("REPORT.TXT"));
  EXPECT_EQ(files_.ListOwnMatches(temp_.path(), "ZOTA*.DAT"),
            (std::vector<std::string>{"ZOTA1.DAT"}));
  EXPECT_EQ(files_.ListMatches(temp_.path(), "ZOTA*.WRK"), (std::vector<std::string>{"ZOTA5.WRK"}));
  EXPECT_EQ(FailureOf([&] { files_.ListOwnMatches(temp_.path(), "ZOTA*.WRK"); }),
            Fails(75, temp_.path() + "\\ZOTA5.WRK"));
  fs::create_symlink("nowhere", Native("zota6.dat"));
  EXPECT_EQ(FailureOf([&] { files_.ListOwnMatches(temp_.path(), "ZOTA*.DAT"); }),
            Fails(75, temp_.path() + "\\zota6.dat"));

  AppendWith(Dos("REPORT.TXT"), "more\r\n");
  EXPECT_EQ(files_.ReadFile(Dos("REPORT.TXT")), "report\r\nmore\r\n");
  EXPECT_EQ(Slurp(*files_.OpenRecords(Dos("REPORT.TXT"))), "report\r\nmore\r\n");
  EXPECT_TRUE(fs::is_symlink(Native("REPORT.TXT")));
}

TEST_F(PosixFileSystemTest, SharedLocksShareAndExclusiveLocksWait) {
  std::string name = Dos("ZOTA.LCK");
  auto first = files_.Lock(name, LockMode::kShared, 0);
  auto second = files_.Lock(name, LockMode::kShared, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(NativeFileExists(Native("ZOTA.LCK")));

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(files_.Lock(name, LockMode::kExclusive, 60), nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));

  first.reset();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    second.reset();
  });
  auto exclusive = files_.Lock(name, LockMode::kExclusive, 5000);
  release.join();
  ASSERT_NE(exclusive, nullptr);
  EXPECT_EQ(files_.Lock(name, LockMode::kShared, 20), nullptr);
  exclusive.reset();
  EXPECT_NE(files_.Lock(name, LockMode::kShared, 0), nullptr);
}

TEST_F(PosixFileSystemTest, AWaitingExclusiveLockGoesBeforeLaterSharedOnes) {
  // Shared holders that keep overlapping one another must not keep an exclusive one out.
  std::string name = Dos("ZOTA.LCK");
  auto reader = files_.Lock(name, LockMode::kShared, 0);
  ASSERT_NE(reader, nullptr);
  std::unique_ptr<FileLock> writer;
  std::thread waiting([&] { writer = files_.Lock(name, LockMode::kExclusive, 5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(files_.Lock(name, LockMode::kShared, 20), nullptr) << "let in before the writer";
  reader.reset();
  waiting.join();
  ASSERT_NE(writer, nullptr);
  writer.reset();
  EXPECT_NE(files_.Lock(name, LockMode::kShared, 0), nullptr);
  EXPECT_EQ(ReadNativeFile(Native("ZOTA.LCK")), "");
}

TEST_F(PosixFileSystemTest, RangesExcludeOverlappingRangesOnlyAndADeadHoldersGoWithIt) {
  std::string name = Dos("ZOTA.LCK");
  auto shared = files_.Lock(name, LockMode::kShared, 0);
  auto user_2 = files_.LockRange(name, 4, 1, 0);
  ASSERT_NE(user_2, nullptr) << "beside the run lock held shared";
  EXPECT_NE(files_.LockRange(name, 3, 1, 0), nullptr) << "another byte";
  EXPECT_EQ(files_.LockRange(name, 4, 1, 20), nullptr) << "the same byte";
  EXPECT_EQ(files_.LockRange(name, 3, 32767, 20), nullptr) << "a range holding it";
  EXPECT_NE(files_.Lock(name, LockMode::kShared, 0), nullptr) << "the run lock is apart";

  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    user_2.reset();
  });
  auto all = files_.LockRange(name, 3, 32767, 5000);
  release.join();
  ASSERT_NE(all, nullptr);
  all.reset();

  // A run killed while it holds its range lets the next one in at once.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixFileSystem files;
    auto held = files.LockRange(name, 3, 32767, 0);
    char byte = held != nullptr ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(files_.LockRange(name, 10, 1, 0), nullptr) << "held by the child";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_NE(files_.LockRange(name, 10, 1, 0), nullptr);
  EXPECT_EQ(ReadNativeFile(Native("ZOTA.LCK")), "");
}

}  // namespace
}  // namespace zota
