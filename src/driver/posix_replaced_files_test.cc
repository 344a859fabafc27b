// Files that the built programs replace, seen from outside them: the new file keeps the mode (and,
// as root, the owner and group) of the one it replaces whatever the umask, and a close that fails
// once the file is synced does not make a run that wrote it a failure.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testing/run_binary.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A board of one conference and three users beside a store with the tallies of users 1 and 2,
// ZOTADATE, and ZOTA.WHO naming user 2, who is on line.
class Store : public ZotaSite {
 public:
  Store() {
    board_.SetConferences({"General"});
    board_.SetUsers({"Ann", "Bob", "Cy"});
    board_.SetLastRead(1, {10, 20, 30});
    board_.SetWhoIsOn(1);
    WriteOwn("ZOTA1.DAT", "1: 8 ; 9 \r\n");
    WriteOwn("ZOTA2.DAT", "1: 15 ; 18 \r\n");
    WriteOwn("ZOTADATE", " 35054.5 \r\n");
    WriteOwn("ZOTA.WHO", " 2 \r\n");
  }

  std::string Own(const std::string& name) const { return caller_dir_ + "/" + name; }

  // Runs `program` with `arguments` in the caller directory as a batch step runs it, with "Y"
  // on its input for setup's question.
  BinaryResult Run(const std::string& program, const std::vector<std::string>& arguments) const {
    BinaryRun run{program, arguments, caller_dir_, "Y\n"};
    run.errors_into_output = true;
    // A sanitizer build's leak check cannot work under a tracer.
    if (program == "strace") run.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    return RunBinary(run);
  }

  // The caller directory but for ZOTA.CFG (which names the site's own directories), and the
  // report file: each file with its content.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(caller_dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "ZOTA.CFG") files[name] = ReadNativeFile(entry.path());
    }
    if (NativeFileExists(report_path_)) files["report file"] = ReadNativeFile(report_path_);
    return files;
  }
};

// The umask of the process (and of the programs it starts) while it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }

 private:
  mode_t saved_;
};

struct ReplacedFile {
  const char* what;
  const char* file;  // the file replaced, given `mode` (and the other owner) before the run
  mode_t mode;       // 0: there is none, and the new file follows the umask (077)
  std::function<void(Store&)> prepare;
  std::function<BinaryResult(const Store&)> run;
};

void CheckReplacedFiles(bool other_owner) {
  const auto none = [](Store&) {};
  const auto zota = [](const char* zota_switch) {
    return [=](const Store& s) { return s.Run(ZOTA_BINARY, {zota_switch}); };
  };
  // The error log has a second name (a backup's), so that the log-off appends to a copy of it.
  const auto failing_conference_linked_log = [](Store& s) {
    s.WriteOwn("ZOTA.ERR", "");
    fs::create_hard_link(s.Own("ZOTA.ERR"), s.temp_.path() + "/ZOTA.ERR");
    fs::remove(s.board_.LastReadPath(1));
    fs::create_directory(s.board_.LastReadPath(1));
  };
  const ReplacedFile cases[] = {
      {"/O2", "ZOTA2.DAT", 0640, none, zota("/O2")},
      {"/R", "ZOTA1.DAT", 0640, none, zota("/R")},
      {"/R", "ZOTADATE", 0644, none, zota("/R")},
      {"/ALL", "ZOTA2.DAT", 0604, none, zota("/ALL")},
      {"/I", "ZOTA.WHO", 0640, none, zota("/I")},
      {"/O2 logging a failed conference", "ZOTA.ERR", 0640, failing_conference_linked_log,
       zota("/O2")},
      {"zota-report --output", "BULL.TXT", 0644,
       [](Store& s) { s.WriteOwn("BULL.TXT", "last week's\r\n"); },
       [](const Store& s) {
         return s.Run(ZOTA_REPORT_BINARY, {"--output", "BULL.TXT"});
       }},
      {"/O3, a new tally", "ZOTA3.DAT", 0, none, zota("/O3")},
  };
  ScopedUmask mask(077);
  for (const ReplacedFile& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.file);
    Store store;
    c.prepare(store);
    const std::string path = store.Own(c.file);
    if (c.mode != 0) {
      ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
      if (other_owner) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNogroup), 0);
      }
    }
    const BinaryResult run = c.run(store);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode != 0 ? c.mode : 0600);
    if (other_owner) {
      EXPECT_EQ(st.st_uid, c.mode != 0 ? kNobody : geteuid());
      EXPECT_EQ(st.st_gid, c.mode != 0 ? kNogroup : getegid());
    }
  }
}

TEST(ReplacedFilesTest, KeepTheModeOfTheFileTheyReplace) { CheckReplacedFiles(false); }

TEST(ReplacedFilesTest, AsRootKeepItsOwnerAndGroupToo) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file another owner and group";
  CheckReplacedFiles(true);
}

// The number of the close (of those the main thread makes) that first closes `file` after it was
// synced, in a log of strace -y; 0 when there is none.
int CloseAfterSync(const std::string& log, const std::string& file) {
  const std::string named = "/" + file + ">";
  int closes = 0;
  bool synced = false;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string_view line(log.data() + start, end - start);
    start = end + 1;
    const bool names_file = line.find(named) != std::string_view::npos;
    if (line.starts_with("fsync(") || line.starts_with("fdatasync(")) synced |= names_file;
    if (!line.starts_with("close(")) continue;
    ++closes;
    if (synced && names_file) return closes;
  }
  return 0;
}

// The close of a file fails (EIO) after the file was synced: the run ends as one without the
// fault does, so that nothing makes the sysop run it again and append the same report twice.
TEST(ReplacedFilesTest, ACloseThatFailsAfterTheSyncIsNoFailure) {
  BinaryRun probe{"strace", {"-o", "/dev/null", "true"}};
  const BinaryResult probed = RunBinary(probe);
  if (probed.exit_code == 127) GTEST_SKIP() << "strace is not installed";
  if (probed.exit_code != 0) GTEST_SKIP() << "strace may not trace here: " << probed.err;
  const struct {
    const char* what;
    const char* program;
    std::vector<std::string> arguments;
    const char* file;  // whose close fails
  } cases[] = {
      {"the report appended by /C3", ZOTA_BINARY, {"/C3"}, "REPORT.TXT"},
      {"the new tally of /O2", ZOTA_BINARY, {"/O2"}, "ZOTA2.WRK"},
      {"zota-report's --output", ZOTA_REPORT_BINARY, {"--output", "BULL.TXT"}, "BULL.TXT.WRK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store traced;
    const std::string trace_log = traced.temp_.path() + "/trace";
    std::vector<std::string> arguments = {
        "-o", trace_log, "-y", "-e", "trace=close,fsync,fdatasync", c.program};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ASSERT_EQ(traced.Run("strace", arguments).exit_code, 0);
    const int close = CloseAfterSync(ReadNativeFile(trace_log), c.file);
    ASSERT_GT(close, 0) << ReadNativeFile(trace_log);

    Store failing;
    const std::string failing_log = failing.temp_.path() + "/trace";
    arguments = {"-o",
                 failing_log,
                 "-y",
                 "-e",
                 "trace=close",
                 "-e",
                 "inject=close:error=EIO:when=" + std::to_string(close),
                 c.program};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const BinaryResult run = failing.Run("strace", arguments);
    EXPECT_NE(ReadNativeFile(failing_log).find(c.file + std::string(">) = -1 EIO")),
              std::string::npos)
        << "the close that failed was another file's:\n"
        << ReadNativeFile(failing_log);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(failing.Files(), traced.Files());
  }
}

}  // namespace
}  // namespace zota
