/*
 * Checks the POSIX file layer against real files in a temporary directory: how names are found
 * across letter case, how files are read, made anew, replaced, appended to and listed, and which
 * failure a refusal raises. A test usually puts files down by native path, calls `files_` with
 * names built by Dos(), then inspects the directory natively, so the layer is not its own witness.
 * Failures are compared as a pair of code and name, with 0 and an empty name for none. Some tests
 * set the umask or count and close descriptors, which belong to the whole process, so tests must
 * not overlap within one process.
 */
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
#include "platform/posix_errors.h"
#include "testing/nobody.h"
#include "testing/posix_files_fixture.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

// Sizes the string from Size() and asks for all of it in one ReadAt, so a source that reports more
// bytes than it delivers fails the expectation here.
std::string Slurp(RecordSource& records) {
  std::string bytes(records.Size(), '\0');
  EXPECT_EQ(records.ReadAt(0, bytes.data(), bytes.size()), bytes.size());
  return bytes;
}

// Walking /proc/self/fd opens a descriptor of its own, which is counted too. The number is
// therefore good only for comparing with another call, where that extra one cancels out.
int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

class PosixFileSystemTest : public PosixFilesTest {};

// One buffer serves file after file: a shorter file after a longer one reads as itself, and the
// buffer is not shrunk; a link and a missing file fail as ReadFile fails.
TEST_F(PosixFileSystemTest, ReadFileIntoReusesTheBufferAndRefusesALink) {
  const std::string longer(40000, 'x');
  Write("ZOTA1.DAT", longer);
  Write("ZOTA2.DAT", "1: 5 ; 9 \r\n");
  Write("ZOTA3.DAT", "");
  std::string buffer;
  ASSERT_EQ(files_.ReadFileInto(Dos("ZOTA1.DAT"), Links::kRefuse, buffer).size, longer.size());
  EXPECT_EQ(buffer.substr(0, longer.size()), longer);
  // The buffer's size is its room, not the length of the file last read; that length is the `size`
  // returned. The reads of 11 and 0 bytes below must leave this value as it is.
  const std::size_t room = buffer.size();
  ASSERT_EQ(files_.ReadFileInto(Dos("zota2.dat"), Links::kRefuse, buffer).size, 11U);
  EXPECT_EQ(buffer.substr(0, 11), "1: 5 ; 9 \r\n");
  EXPECT_EQ(files_.ReadFileInto(Dos("ZOTA3.DAT"), Links::kRefuse, buffer).size, 0U);
  EXPECT_EQ(buffer.size(), room);

  fs::create_symlink(Native("ZOTA2.DAT"), Native("ZOTA4.DAT"));
  EXPECT_THROW(files_.ReadFileInto(Dos("ZOTA4.DAT"), Links::kRefuse, buffer), LinkRefused);
  EXPECT_EQ(FailureOf([&] { files_.ReadFileInto(Dos("ZOTA5.DAT"), Links::kRefuse, buffer); }),
            Fails(kFileNotFound, Dos("ZOTA5.DAT")));
}

// Directories are matched in any case as well as the file: `board/Users` is reached as
// `BOARD\USERS`, and `board/msgs` as both `BOARD\MSGS` and `Board\Msgs`. The listing gives the
// name in upper case although it stands in lower case on disk.
TEST_F(PosixFileSystemTest, FindsABoardsFilesInLowerCase) {
  // The length is given because the text holds zero bytes; without it the string would end after
  // the first byte.
  Write("board/msgs/sfmsg01.lmr", std::string("\x05\x00\x00\x00", 4));
  Write("board/Users/sfusers.dat", "user");
  EXPECT_EQ(files_.ReadFile(Dos("BOARD\\USERS\\SFUSERS.DAT"), Links::kFollow), "user");
  EXPECT_TRUE(files_.FileExists(Dos("BOARD\\MSGS\\SFMSG01.LMR"), Spellings::kAll, Links::kRefuse));
  EXPECT_FALSE(files_.FileExists(Dos("BOARD\\MSGS\\SFMSG02.LMR"), Spellings::kAll, Links::kRefuse));
  auto records = files_.OpenRecords(Dos("BOARD\\MSGS\\SFMSG01.LMR"));
  EXPECT_EQ(Slurp(*records), std::string("\x05\x00\x00\x00", 4));
  EXPECT_EQ(files_.ListMatches(Dos("Board\\Msgs"), "SFMSG*.LMR", Links::kFollow),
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
  EXPECT_EQ(files_.ReadFile(Native("zota.cfg"), Links::kFollow), "lower");
  EXPECT_EQ(files_.ReadFile(Native("Zota.Cfg"), Links::kFollow), "mixed");
  // No file has this spelling, so the upper case one wins over the lower and the mixed. For
  // ZOTADATE below there is no upper case file, and the lower case one wins over ZotaDate.
  EXPECT_EQ(files_.ReadFile(Native("zOTA.cFG"), Links::kFollow), "upper");
  EXPECT_EQ(files_.ReadFile(Native("ZOTADATE"), Links::kFollow), "lower");
  // Neither the exact, the upper nor the lower spelling exists, so the directory decides by byte
  // order: `ZoTa.WhO` comes before `Zota.Who` because 'T' (0x54) sorts before 't' (0x74). It was
  // written second, so order of creation would give the other answer.
  EXPECT_EQ(files_.ReadFile(Native("zota.who"), Links::kFollow), "mixed 2");
}

TEST_F(PosixFileSystemTest, ANewFileTakesItsNameAsFormedUnlessOneExistsInUpperOrLowerCase) {
  Write("zota.who", "old");
  Write("zotadate", "old");
  Write("zota7.dat", "old");
  Write("Report.Txt", "old");
  Write("Zota.Err", "old");
  CreateWith(Dos("ZOTA.WHO"), "new");
  AppendWith(Dos("REPORT.TXT"), "+");  // an append finds any spelling
  // The target is found as zota7.dat and keeps that spelling. Both files hold "old", so it is the
  // absence of zotadate from the listing below that shows the move.
  files_.Replace(Native("zotadate"), Dos("ZOTA7.DAT"));
  CreateWith(Dos("ZOTA12.DAT"), "fresh");
  // Making a file never lists the directory: a spelling of mixed case is not looked for.
  CreateWith(Dos("ZOTA.ERR"), "new");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Report.Txt", "ZOTA.ERR", "ZOTA12.DAT", "Zota.Err",
                                                 "zota.who", "zota7.dat"}));
  EXPECT_EQ(ReadNativeFile(Native("zota.who")), "new");
  EXPECT_EQ(ReadNativeFile(Native("Report.Txt")), "old+");
  EXPECT_EQ(ReadNativeFile(Native("zota7.dat")), "old");
  // Two spellings now stand side by side, and the exact one is read, so the file just made hides
  // the older Zota.Err from this name.
  EXPECT_EQ(files_.ReadFile(Dos("ZOTA.ERR"), Links::kFollow), "new");
}

// Runs `step` without the right to override file permissions: as root, in a child process
// that has become nobody. Returns the failure code raised, 0 for none.
int CodeWithoutPrivileges(const std::function<void()>& step) {
  // An ordinary user is already bound by file permissions, so the step can run in this process.
  if (geteuid() != 0) return FailureOf(step).first;
  // Giving up root cannot be undone, so it happens in a child and the tests that follow keep their
  // rights.
  pid_t child = fork();
  if (child == 0) {
    // A status of 1 differs from the code the callers expect, so a failed change of user shows as
    // a failed test. `_exit` keeps the child from running the parent's exit handlers and flushing
    // its copied output buffers.
    if (!BecomeNobody()) _exit(1);
    // The code travels as the exit status, which holds 8 bits, so only codes from 0 to 255 come
    // back whole. An expectation that failed inside the child would not reach the parent.
    _exit(FailureOf(step).first);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status; -1 matches no failure code.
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
  // The files are written before the modes are taken away, since mode 0555 lets a directory be
  // searched but not changed. The read then fails on the file's own mode 0, while the creation and
  // the deletion fail on the directory's missing write permission.
  chmod(Native("locked/ZOTA.CFG").c_str(), 0);
  chmod(Native("locked").c_str(), 0555);
  chmod(Native("readonly").c_str(), 0555);
  EXPECT_EQ(
      CodeWithoutPrivileges([&] { files_.ReadFile(Dos("locked\\ZOTA.CFG"), Links::kFollow); }), 70);
  EXPECT_EQ(CodeWithoutPrivileges([&] { files_.CreateFile(Dos("locked\\ZOTA.WHO")); }), 70);
  EXPECT_EQ(CodeWithoutPrivileges([&] { files_.Delete(Dos("readonly\\ZOTA.DAT")); }), 70);
  EXPECT_TRUE(NativeFileExists(Native("readonly/ZOTA.DAT")));
}

TEST_F(PosixFileSystemTest, DiskFullIsRaisedByTheWriteOrTheClose) {
  // Each write to this device fails as on a full disk, which gives the failure without filling
  // one.
  if (!NativeFileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto small = files_.CreateFile("/dev/full");
  small->Append("a line\r\n");  // still buffered
  // The 8 bytes wait in the buffer, so Append succeeds and the close is the first to write them.
  // The failure is reported once: a second Close finds nothing left to do.
  EXPECT_EQ(FailureOf([&] { small->Close(); }), Fails(61, "/dev/full"));
  EXPECT_EQ(FailureOf([&] { small->Close(); }), Fails(0, ""));

  auto large = files_.AppendFile("\\dev\\full", Links::kFollow);
  // 100 KiB does not fit the buffer, so Append itself has to write and raises the failure. The
  // name in it is the one the caller gave, backslashes included.
  EXPECT_EQ(FailureOf([&] { large->Append(std::string(std::size_t{100} * 1024, 'x')); }),
            Fails(61, "\\dev\\full"));
  EXPECT_EQ(FailureOf([&] { large.reset(); }), Fails(0, ""));  // the destructor never throws
}

TEST_F(PosixFileSystemTest, ManyRecordFilesStayOpenWithoutDescriptors) {
  Write("SFMSG01.LMR", "1234");
  int before = OpenDescriptorCount();
  std::vector<std::unique_ptr<RecordSource>> open;
  open.reserve(1500);
  // 1500 is above the usual soft limit of 1024 descriptors for a process, so sources that each
  // held one would run out on such a system. The read through the last one shows that a source
  // still works without one.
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
  // The file has 10 bytes, so from offset 8 only 2 of the 4 asked for are there. A short count
  // marks the end of the file and is no failure.
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG01.LMR"), 8, buffer, 4), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  // An offset far past the end, an empty file and a file that does not exist all give 0 bytes
  // without a failure. The caller cannot tell them apart by the count.
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG01.LMR"), 1ull << 40, buffer, 4), 0u);
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG02.LMR"), 0, buffer, 4), 0u);
  EXPECT_EQ(files_.ReadRecordsAt(Dos("msgs\\SFMSG07.LMR"), 0, buffer, 4), 0u);
  EXPECT_EQ(OpenDescriptorCount(), before);
  // SFMSG07.LMR is absent here: reading a missing file must not create it.
  EXPECT_EQ(Entries("msgs"),
            (std::vector<std::string>{"SFMSG02.LMR", "SFMSG03.LMR", "sfmsg01.lmr"}));
  // A directory under the name fails with 75, and a missing directory on the way to it with 76,
  // unlike the missing file above, which reads as empty.
  EXPECT_EQ(FailureOf([&] { files_.ReadRecordsAt(Dos("msgs\\SFMSG03.LMR"), 0, buffer, 4); }),
            Fails(75, Dos("msgs\\SFMSG03.LMR")));
  EXPECT_EQ(FailureOf([&] { files_.ReadRecordsAt(Dos("nodir\\SFMSG01.LMR"), 0, buffer, 4); }),
            Fails(76, Dos("nodir\\SFMSG01.LMR")));
}

// Numbers in names are compared by value, so ZOTA2 comes before ZOTA10, and the name without a
// number comes first. A directory with a matching name is left out, as are `.ZOTA4.DAT`, which has
// a dot in front, and `ZOTA7.DAT.WRK`, which goes on after the pattern.
TEST_F(PosixFileSystemTest, ListsOrdinaryMatchingFilesAndLinksUpperCasedInNaturalOrder) {
  for (const char* name : {"ZOTA10.DAT", "zota2.dat", "ZOTA12345.DAT", "ZOTA1.TMP", "ZOTA.DAT",
                           ".ZOTA4.DAT", "ZOTA7.DAT.WRK", "target", "ZOTA.WHO"}) {
    Write(name, "x");
  }
  temp_.MakeDirectory("ZOTA3.DAT");
  fs::create_symlink("target", Native("ZOTA5.DAT"));
  // A link that names nothing is still listed when links are followed, so a listed name is no
  // promise that the file can be opened.
  fs::create_symlink("nowhere", Native("ZOTA6.DAT"));
  EXPECT_EQ(files_.ListMatches(temp_.path(), "ZOTA*.DAT", Links::kFollow),
            (std::vector<std::string>{"ZOTA.DAT", "ZOTA2.DAT", "ZOTA5.DAT", "ZOTA6.DAT",
                                      "ZOTA10.DAT", "ZOTA12345.DAT"}));
  // A directory given with a closing backslash works the same, and the pattern matches whatever
  // its letter case.
  EXPECT_EQ(files_.ListMatches(temp_.path() + "\\", "zota*.tmp", Links::kFollow),
            (std::vector<std::string>{"ZOTA1.TMP"}));
  EXPECT_EQ(files_.ListMatches(temp_.path(), "*.XYZ", Links::kFollow),
            (std::vector<std::string>{}));
}

TEST_F(PosixFileSystemTest, ListsEntriesAsTheyStandForSeveralPatternsAtOnce) {
  for (const char* name : {"ZOTA10.DAT", "zota2.dat", "ZOTA2.DAT", "Zota3.Dat", "zota1.Tmp",
                           "ZOTA4.WRK", ".zota4.dat"}) {
    Write(name, "x");
  }
  temp_.MakeDirectory("ZOTA5.DAT");
  // The matches of both patterns come in one common order, not pattern by pattern: zota1.Tmp
  // stands first though its pattern is second. Spellings that differ only in case are both kept,
  // upper case first, so each result can be used as the exact name.
  EXPECT_EQ(
      files_.ListEntries(temp_.path(), {"ZOTA*.DAT", "ZOTA*.TMP"}, Links::kRefuse),
      (std::vector<std::string>{"zota1.Tmp", "ZOTA2.DAT", "zota2.dat", "Zota3.Dat", "ZOTA10.DAT"}));
  EXPECT_EQ(files_.ListEntries(temp_.path(), {"zota3.dat"}, Links::kRefuse),
            (std::vector<std::string>{"Zota3.Dat"}));
  // One matching link fails the whole call, even though the other entries are ordinary files and
  // the link names nothing. The failure carries the entry's own spelling.
  fs::create_symlink("nowhere", Native("Zota6.Tmp"));
  EXPECT_EQ(FailureOf([&] {
              files_.ListEntries(temp_.path(), {"ZOTA*.DAT", "ZOTA*.TMP"}, Links::kRefuse);
            }),
            Fails(75, temp_.path() + "\\Zota6.Tmp"));
}

TEST_F(PosixFileSystemTest, FileExistsInTheCommonSpellingsLooksForThoseACreatedFileTakes) {
  Write("ZOTA1.DAT", "");
  Write("zota2.dat", "");
  Write("Zota3.Dat", "");
  temp_.MakeDirectory("ZOTA4.DAT");
  EXPECT_TRUE(files_.FileExists(Dos("ZOTA1.DAT"), Spellings::kCommon, Links::kRefuse));
  EXPECT_TRUE(files_.FileExists(Dos("zota1.dat"), Spellings::kCommon, Links::kRefuse));
  EXPECT_TRUE(files_.FileExists(Dos("ZOTA2.DAT"), Spellings::kCommon, Links::kRefuse));
  // Mixed case is found when it is exactly the name asked for. Asked for as ZOTA3.DAT, the same
  // file is missed by the common spellings and found only by kAll, below.
  EXPECT_TRUE(files_.FileExists(Dos("Zota3.Dat"), Spellings::kCommon, Links::kRefuse));
  EXPECT_FALSE(files_.FileExists(Dos("ZOTA3.DAT"), Spellings::kCommon, Links::kRefuse));
  EXPECT_TRUE(files_.FileExists(Dos("ZOTA3.DAT"), Spellings::kAll, Links::kRefuse));
  EXPECT_FALSE(files_.FileExists(Dos("ZOTA4.DAT"), Spellings::kCommon, Links::kRefuse));
  // A missing directory answers false here rather than failing, as does a directory standing under
  // the file's name, above.
  EXPECT_FALSE(files_.FileExists(Dos("NODIR\\ZOTA1.DAT"), Spellings::kCommon, Links::kRefuse));
}

// Whoever can write the caller directory may put a link where one of the program's own files
// should be, naming a file of someone else's or nothing yet: every call for those files refuses
// it, under the name as written or found in lower case, and the link and what it names stay.
TEST_F(PosixFileSystemTest, OwnFileCallsRefuseALinkInTheFilesPlace) {
  Write("outside/precious", "precious data");
  const std::string precious = Native("outside/precious");
  const std::string nothing = Native("outside/nothing");
  const std::string name = Dos("ZOTA1.DAT");
  // Each call is aimed at `name`, which is a link when it runs. Those that need a second file take
  // ZOTA9.WRK, an ordinary one, so the link is the only reason to fail. FileExists is held to this
  // too: it must raise the failure, not answer true or false.
  const struct {
    const char* call;
    std::function<void()> run;
  } calls[] = {
      {"ReadFile", [&] { files_.ReadFile(name, Links::kRefuse); }},
      {"AppendFile", [&] { files_.AppendFile(name, Links::kRefuse)->Append("x"); }},
      {"CreateFile", [&] { files_.CreateFile(name)->Append("x"); }},
      {"ReadFileInto",
       [&] {
         std::string buffer;
         files_.ReadFileInto(name, Links::kRefuse, buffer);
       }},
      {"CreateReplacement of", [&] { files_.CreateReplacement(Dos("ZOTA9.WRK"), name); }},
      {"CreateReplacement in place", [&] { files_.CreateReplacement(name, name); }},
      {"FileExists", [&] { files_.FileExists(name, Spellings::kAll, Links::kRefuse); }},
      {"FileExists in the common spellings",
       [&] { files_.FileExists(name, Spellings::kCommon, Links::kRefuse); }},
      {"Rename from", [&] { files_.Rename(name, Dos("ZOTA1.TMP")); }},
      {"Rename to", [&] { files_.Rename(Dos("ZOTA9.WRK"), name); }},
      {"Replace from", [&] { files_.Replace(name, Dos("ZOTA1.TMP")); }},
      {"Replace to", [&] { files_.Replace(Dos("ZOTA9.WRK"), name); }},
      {"Lock", [&] { files_.Lock(name, LockMode::kShared, 0); }},
  };
  const struct {
    const char* link;
    // The three cases are a link to an existing file, one to nothing, where a creating call that
    // followed it would make the target, and one found only through the lower case spelling.
    std::string target;
  } links[] = {{"ZOTA1.DAT", precious}, {"ZOTA1.DAT", nothing}, {"zota1.dat", precious}};
  for (const auto& link : links) {
    for (const auto& call : calls) {
      SCOPED_TRACE(std::string(call.call) + " with " + link.link + " -> " + link.target);
      fs::create_symlink(link.target, Native(link.link));
      Write("ZOTA9.WRK", "new");
      // The failure names the file as the caller asked for it, even where the link found is
      // zota1.dat.
      EXPECT_EQ(FailureOf(call.run), Fails(75, name));
      EXPECT_EQ(fs::read_symlink(Native(link.link)), link.target);
      EXPECT_EQ(ReadNativeFile(precious), "precious data");
      EXPECT_FALSE(fs::exists(nothing));
      // The exact listing also catches leftovers, such as a ZOTA1.TMP from a rename or a working
      // file. Sorting is needed because ZOTA1.DAT comes first in byte order but zota1.dat comes
      // after `outside`.
      std::vector<std::string> entries = {"ZOTA9.WRK", link.link, "outside"};
      std::sort(entries.begin(), entries.end());
      EXPECT_EQ(Entries(), entries);
      // The link goes before the next round, since create_symlink fails when the name is taken.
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
    // The file object is a temporary, destroyed at the end of this statement, so its buffered text
    // is on the file before the next lines read it.
    files_.CreateNewFile(name)->Append("new");
    EXPECT_FALSE(fs::is_symlink(Native("ZOTA1.WRK"))) << target;
    EXPECT_EQ(ReadNativeFile(Native("ZOTA1.WRK")), "new") << target;
    fs::remove(Native("ZOTA1.WRK"));
  }
  // The old text is longer than the new, so a file overwritten without being removed or cut would
  // show its tail.
  Write("ZOTA1.WRK", "stale and longer");
  files_.CreateNewFile(name)->Append("new");
  EXPECT_EQ(ReadNativeFile(Native("ZOTA1.WRK")), "new");
  EXPECT_EQ(ReadNativeFile(Native("outside/precious")), "precious data");
  EXPECT_EQ(Entries("outside"), (std::vector<std::string>{"precious"}));

  // A directory is not removed to make room: the call fails with 75. A missing parent directory
  // gives 76.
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
  // The append starts at the first Ctrl-Z and writes over the marks. The entry is 16 bytes long,
  // so of the 20 marks 4 remain behind it, which is what `marks.substr(entry.size())` expects.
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
       [&] { files_.AppendWhole(Dos("ZOTA.ERR"), entry, Links::kRefuse); },
       "old entry\r\n" + entry},
      {"ZOTA.ERR appended to from a Ctrl-Z on", "ZOTA.ERR", "old entry\r\n" + marks,
       [&] { files_.AppendWhole(Dos("ZOTA.ERR"), entry, Links::kRefuse); },
       "old entry\r\n" + entry + marks.substr(entry.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // ZOTA.ERR appears in two cases, and the hard link could not be made while the one from the
    // earlier case stood in its place.
    fs::remove_all(Native("backup"));
    temp_.MakeDirectory("backup");
    Write(c.file, c.before);
    fs::create_hard_link(Native(c.file), Native("backup/" + std::string(c.file)));
    c.write();
    EXPECT_EQ(ReadNativeFile(Native(c.file)), c.after);
    // A count of 1 shows that the name now belongs to a new file; one written where it stood would
    // still share its data with the backup and count 2. The listing after it shows that no working
    // copy is left.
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
  // Sized before the threads start, and each thread touches only its own element, so no lock is
  // needed.
  std::vector<std::pair<int, std::string>> failures(2);
  for (int w = 0; w < 2; ++w) {
    writers.emplace_back([&, w] {
      // A writer stops at its first failure, so that a later success cannot overwrite it.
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
  // The lines differ in length, 6 and 5 bytes, so a mixture would show: the short one written over
  // the long one would leave an extra "\n" at the end.
  EXPECT_TRUE(who == " 12 \r\n" || who == " 7 \r\n") << who;
}

// The umask of the process while it lives.
class ScopedUmask {
 public:
  // umask() sets the new mask and returns the old one, so one call does both. The mask is shared
  // by all threads, so nothing else should be creating files while this lives.
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }

 private:
  mode_t saved_;
};

// The mask 07777 takes in the set-id and sticky bits besides the nine permission bits, so a set-id
// bit wrongly carried over would be seen.
mode_t PermissionsOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A file written to take the place of another keeps the other's permission bits (not its set-id
// bits), whatever the umask; a file that replaces none follows the umask.
TEST_F(PosixFileSystemTest, AFileThatReplacesAnotherKeepsItsMode) {
  // Under this mask a new file comes out as 0600 (0666 without the group and other bits), as the
  // last case expects. The group and other bits in the other cases can therefore only come from
  // the file replaced.
  ScopedUmask mask(077);
  const auto replacement = [&](const char* working, const char* replaced) {
    // The names are captured by copy because the returned function runs later, when the parameters
    // are gone.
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
         const std::optional<FileAttributes> attributes =
             files_.ReadFileInto(Dos("ZOTA5.DAT"), Links::kRefuse, buffer).attributes;
         // ASSERT leaves only this lambda, not the test; the missing ZOTA5.WRK then fails the
         // permission check below as well.
         ASSERT_TRUE(attributes.has_value());
         auto file = files_.CreateNewFile(Dos("ZOTA5.WRK"));
         // The attributes may take away the owner's write permission, as 0444 does here, yet
         // Append still works: permission is checked when a file is opened, not at each write.
         file->TakeAttributes(*attributes);
         file->Append("new");
       },
       "ZOTA5.WRK", 0444},
      {"ZOTA.ERR appended to in a copy", "ZOTA.ERR", 0660,
       [&] {
         // The second name makes the append go through a copy. Without it the file could be
         // extended where it stands and keep its mode without anything having been carried over.
         fs::create_hard_link(Native("ZOTA.ERR"), Native("backup/ZOTA.ERR"));
         files_.AppendWhole(Dos("ZOTA.ERR"), "new", Links::kRefuse);
       },
       "ZOTA.ERR", 0660},
      {"none replaced", nullptr, 0, replacement("ZOTA6.WRK", "ZOTA6.DAT"), "ZOTA6.WRK", 0600},
  };
  temp_.MakeDirectory("backup");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file != nullptr) {
      Write(c.file, "old");
      // The mode is set with chmod because the umask does not apply to it; set when the file is
      // created, 0664 would be cut to 0600.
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
    // The files are given away first, since whatever root creates belongs to root: a replacement
    // that did not take the owner over would show as uid 0.
    ASSERT_EQ(chown(Native(file).c_str(), kNobody, kNogroup), 0);
  }
  files_.CreateReplacement(Dos("ZOTA2.WRK"), Dos("ZOTA2.DAT"))->Append("new");
  fs::create_hard_link(Native("ZOTA.ERR"), Native("backup/ZOTA.ERR"));
  files_.AppendWhole(Dos("ZOTA.ERR"), "new", Links::kRefuse);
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
  // Finds the descriptor by comparing the target of each link in /proc/self/fd with the file's
  // path. The system shows the path with links resolved, so Native() must give it in that form; if
  // nothing matches, the test fails instead of passing for no reason.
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
  // Nothing may open a file between this and Close: the freed number would be used again, and
  // Close would then succeed on the wrong descriptor.
  close_under("ZOTA1.WRK");
  EXPECT_EQ(FailureOf([&] { synced->Close(); }), Fails(0, ""));

  auto written_since = files_.CreateFile(Dos("ZOTA2.WRK"));
  // The order is the reverse of the first case: the bytes come after the sync, so nothing vouches
  // for them and the failing close has to be reported.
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
  // Only links that match the pattern count. ZOTA5.WRK does not stand in the way of a listing of
  // ZOTA*.DAT.
  EXPECT_EQ(files_.ListMatches(temp_.path(), "ZOTA*.DAT", Links::kRefuse),
            (std::vector<std::string>{"ZOTA1.DAT"}));
  EXPECT_EQ(files_.ListMatches(temp_.path(), "ZOTA*.WRK", Links::kFollow),
            (std::vector<std::string>{"ZOTA5.WRK"}));
  EXPECT_EQ(FailureOf([&] { files_.ListMatches(temp_.path(), "ZOTA*.WRK", Links::kRefuse); }),
            Fails(75, temp_.path() + "\\ZOTA5.WRK"));
  // The failure gives the link's name as it stands, in lower case, although the names this listing
  // returns are in upper case.
  fs::create_symlink("nowhere", Native("zota6.dat"));
  EXPECT_EQ(FailureOf([&] { files_.ListMatches(temp_.path(), "ZOTA*.DAT", Links::kRefuse); }),
            Fails(75, temp_.path() + "\\zota6.dat"));

  // The append goes through the link to board/REPORT.TXT, and the link stays a link. Replacing the
  // file with a copy, as AppendWhole may do, would have put an ordinary file in its place.
  AppendWith(Dos("REPORT.TXT"), "more\r\n");
  EXPECT_EQ(files_.ReadFile(Dos("REPORT.TXT"), Links::kFollow), "report\r\nmore\r\n");
  EXPECT_EQ(Slurp(*files_.OpenRecords(Dos("REPORT.TXT"))), "report\r\nmore\r\n");
  EXPECT_TRUE(fs::is_symlink(Native("REPORT.TXT")));
}

}  // namespace
}  // namespace zota
