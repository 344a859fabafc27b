// The promises of the file layer that hold on every system, tested on the system's own one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/system_file_system.h"
#include "platform/threads.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

// The failure code and file of what `step` raised; {0, ""} when it raised nothing.
std::pair<int, std::string> FailureOf(const std::function<void()>& step) {
  // Failure and the classes derived from it are caught; another exception escapes and fails the
  // test.
  try {
    step();
  } catch (const Failure& failure) {
    return {failure.code(), failure.file()};
  }
  return {0, ""};
}

// The expected side of a comparison with FailureOf; Fails(0, "") stands for a step that raised
// nothing.
std::pair<int, std::string> Fails(int code, std::string file) { return {code, std::move(file)}; }

// The steps under test go through files_, while the checks mostly look at the disk through Native
// and the standard library, so an expected result does not depend on the layer being tested.
class FileSystemContractTest : public ::testing::Test {
 protected:
  // A path inside the temporary directory, for the test's own look at the files.
  std::string Native(const std::string& relative) const { return temp_.path() + "/" + relative; }
  // The same name as the board forms it, with backslashes.
  std::string Dos(const std::string& relative) const {
    // The slashes of the temporary path are turned as well: "/tmp/t" with "X" becomes "\tmp\t\X".
    std::string name = temp_.path() + "\\" + relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }
  void Write(const std::string& relative, const std::string& content) const {
    // Parent directories are made first, so a test can write "sub/Notes.txt" straight away.
    fs::create_directories(fs::path(Native(relative)).parent_path());
    WriteNativeFile(Native(relative), content);
  }
  std::vector<std::string> Entries(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Native(relative))) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order. The sort is by character code, so ZOTA3.DAT comes
    // before zota2.dat.
    std::sort(names.begin(), names.end());
    return names;
  }
  void CreateWith(const std::string& name, const std::string& content) {
    auto file = files_->CreateFile(name);
    file->Append(content);
    file->Close();
  }

  // Members are built in this order and destroyed in reverse: files_ is opened with threads_, so
  // it has to come after it and is gone before it.
  TempDir temp_;
  Threads threads_{0};
  std::unique_ptr<FileSystem> files_ = OpenSystemFileSystem(threads_);
};

TEST_F(FileSystemContractTest, WritesAndReadsByTheBoardsNames) {
  temp_.MakeDirectory("node1");
  // Two backslashes in a row after the temporary path have to count as one separator, and slashes
  // and backslashes may be mixed in one name.
  CreateWith(temp_.path() + "\\\\node1\\ZOTA.WHO", " 12 \r\n");
  EXPECT_EQ(Entries("node1"), (std::vector<std::string>{"ZOTA.WHO"}));
  EXPECT_EQ(files_->ReadFile(Native("node1/ZOTA.WHO"), Links::kFollow), " 12 \r\n");
  EXPECT_EQ(files_->ReadFile(Dos("node1\\zota.who"), Links::kFollow), " 12 \r\n");
}

TEST_F(FileSystemContractTest, RelativeNamesStartAtTheCurrentDirectory) {
  std::string before = CurrentWorkingDirectory();
  EXPECT_EQ(before, fs::current_path().string());
  ChangeDirectory(temp_.path());
  Write("sub/Notes.txt", "x");
  std::string read = files_->ReadFile("SUB\\NOTES.TXT", Links::kFollow);
  CreateWith("sub\\NEW.TXT", "y");
  // The system reports the current directory with links resolved, so the temporary path is made
  // canonical before the comparison.
  EXPECT_EQ(CurrentWorkingDirectory(), fs::canonical(temp_.path()).string());
  // The current directory belongs to the whole process, so it is put back for the tests that run
  // after this one.
  ChangeDirectory(before);
  EXPECT_EQ(read, "x");
  EXPECT_EQ(ReadNativeFile(Native("sub/NEW.TXT")), "y");
}

TEST_F(FileSystemContractTest, FailuresCarryTheirCodeAndTheNameAsGiven) {
  Write("ZOTA.CFG", "cfg");
  Write("ZOTA1.DAT", "one");
  Write("zota2.dat", "two");
  temp_.MakeDirectory("ZOTA3.DAT");
  std::string missing = Dos("ZOTA.WHO");
  std::string no_dir = Dos("NODIR\\ZOTA.WHO");
  // An ordinary file in the place of a directory has to give 76, as a missing directory does, and
  // not 53.
  std::string file_as_dir = Dos("ZOTA.CFG\\ZOTA.WHO");
  std::string dir = Dos("ZOTA3.DAT");
  // 300 letters are more than the 255 that common file systems allow in one component.
  std::string long_name = Dos(std::string(300, 'A'));
  // Each row's step runs only in the loop below. Where two names are passed, the failure names the
  // one concerned: the source for 53, the target for 58 or 76. It is the name as passed, so the
  // rename onto zota2.dat reports ZOTA2.DAT.
  const struct {
    const char* what;
    std::function<void()> step;
    std::pair<int, std::string> failure;
  } cases[] = {
      {"read missing", [&] { files_->ReadFile(missing, Links::kFollow); }, Fails(53, missing)},
      {"read in missing dir", [&] { files_->ReadFile(no_dir, Links::kFollow); }, Fails(76, no_dir)},
      {"read below a file", [&] { files_->ReadFile(file_as_dir, Links::kFollow); },
       Fails(76, file_as_dir)},
      {"read a directory", [&] { files_->ReadFile(dir, Links::kFollow); }, Fails(75, dir)},
      {"read empty name", [&] { files_->ReadFile("", Links::kFollow); }, Fails(64, "")},
      {"read long name", [&] { files_->ReadFile(long_name, Links::kFollow); },
       Fails(64, long_name)},
      {"create in missing dir", [&] { files_->CreateFile(no_dir); }, Fails(76, no_dir)},
      {"create over a directory", [&] { files_->CreateFile(dir); }, Fails(75, dir)},
      {"append in missing dir", [&] { files_->AppendFile(no_dir, Links::kFollow); },
       Fails(76, no_dir)},
      {"records in missing dir", [&] { files_->OpenRecords(no_dir); }, Fails(76, no_dir)},
      {"records of a directory", [&] { files_->OpenRecords(dir); }, Fails(75, dir)},
      {"delete missing", [&] { files_->Delete(missing); }, Fails(53, missing)},
      {"delete in missing dir", [&] { files_->Delete(no_dir); }, Fails(76, no_dir)},
      {"delete a directory", [&] { files_->Delete(dir); }, Fails(75, dir)},
      {"rename from missing", [&] { files_->Rename(missing, Dos("X")); }, Fails(53, missing)},
      {"rename onto existing", [&] { files_->Rename(Dos("ZOTA1.DAT"), Dos("ZOTA.CFG")); },
       Fails(58, Dos("ZOTA.CFG"))},
      {"rename onto existing in another case",
       [&] { files_->Rename(Dos("ZOTA1.DAT"), Dos("ZOTA2.DAT")); }, Fails(58, Dos("ZOTA2.DAT"))},
      {"rename into missing dir", [&] { files_->Rename(Dos("ZOTA1.DAT"), no_dir); },
       Fails(76, no_dir)},
      {"replace from missing", [&] { files_->Replace(missing, Dos("ZOTA1.DAT")); },
       Fails(53, missing)},
      {"list missing dir", [&] { files_->ListMatches(Dos("NODIR"), "*.*", Links::kFollow); },
       Fails(76, Dos("NODIR"))},
      {"list a file", [&] { files_->ListMatches(Dos("ZOTA.CFG"), "*.*", Links::kFollow); },
       Fails(76, Dos("ZOTA.CFG"))},
      {"lock in missing dir", [&] { files_->Lock(no_dir, LockMode::kShared, 0); },
       Fails(76, no_dir)},
  };
  // The rows share one directory and run in order, so a step that changed something could upset
  // later rows; `what` tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.step), c.failure) << c.what;
  // Nothing was changed or created by the failing calls.
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"ZOTA.CFG", "ZOTA1.DAT", "ZOTA3.DAT", "zota2.dat"}));
  // The listing proves only the names; the contents show that no refused rename or replace touched
  // its source or target.
  EXPECT_EQ(ReadNativeFile(Native("ZOTA.CFG")), "cfg");
  EXPECT_EQ(ReadNativeFile(Native("ZOTA1.DAT")), "one");
  EXPECT_EQ(ReadNativeFile(Native("zota2.dat")), "two");
}

TEST_F(FileSystemContractTest, SyncsADirectoryAndItsFileSystem) {
  Write("Node/ZOTA1.DAT", "1: 1 ; 1 \r\n");
  // On a case-sensitive file system the second and third names are found only by the
  // case-insensitive lookup. Durability cannot be observed here, only that nothing is raised.
  for (const std::string& directory : {Dos("Node"), Dos("NODE"), Native("node")}) {
    EXPECT_EQ(FailureOf([&] { files_->SyncDirectory(directory); }), Fails(0, "")) << directory;
    EXPECT_EQ(FailureOf([&] { files_->SyncFileSystem(directory); }), Fails(0, "")) << directory;
  }
  EXPECT_EQ(FailureOf([&] { files_->SyncDirectory(Dos("Gone")); }),
            Fails(kPathNotFound, Dos("Gone")));
  // A system call that syncs a file system accepts any open file, so the layer itself has to
  // insist on a directory.
  EXPECT_EQ(FailureOf([&] { files_->SyncFileSystem(Dos("Node\\ZOTA1.DAT")); }),
            Fails(kPathNotFound, Dos("Node\\ZOTA1.DAT")));
}

TEST_F(FileSystemContractTest, WritableFileBuffersSyncsAndClosesOnce) {
  // 204,817 bytes, not a multiple of a usual buffer size, between two short appends: the pieces
  // have to reach the file in order however they are buffered.
  const std::string big(200 * 1024 + 17, 'z');
  auto file = files_->CreateFile(Dos("ZOTA9.WRK"));
  file->Append("head,");
  file->Append(big);
  file->Append(",tail");
  file->Sync();
  // Read while the file is still open, so Sync alone must have handed over everything appended.
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "head," + big + ",tail");
  file->Append("!");
  file->Close();
  file->Close();
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "head," + big + ",tail!");
  // Appending after Close is refused with 52 (kBadFileNameOrNumber); only the code is compared.
  EXPECT_EQ(FailureOf([&] { file->Append("late"); }).first, 52);

  { files_->CreateFile(Dos("ZOTA9.WRK"))->Append("dropped without Close"); }
  // The unnamed file object dies at the end of its statement, so its destructor has to flush. That
  // the short text stands alone also shows that CreateFile emptied the 204,828 bytes written
  // before.
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "dropped without Close");
  CreateWith(Dos("ZOTA9.WRK"), "");
  EXPECT_EQ(ReadNativeFile(Native("ZOTA9.WRK")), "");
}

TEST_F(FileSystemContractTest, RecordFilesAreReadInPlaceAndNeverCreated) {
  auto missing = files_->OpenRecords(Dos("SFMSG07.LMR"));
  char buffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(missing->Size(), 0u);
  EXPECT_EQ(missing->ReadAt(0, buffer, 8), 0u);
  EXPECT_FALSE(NativeFileExists(Native("SFMSG07.LMR")));

  // An empty file cannot be mapped on POSIX systems, so size 0 is a case of its own. The
  // lower-case name also tests the lookup.
  Write("sfmsg08.lmr", "");
  EXPECT_EQ(files_->OpenRecords(Dos("SFMSG08.LMR"))->Size(), 0u);

  Write("SFMSG09.LMR", "0123456789");
  auto records = files_->OpenRecords(Dos("SFMSG09.LMR"));
  EXPECT_EQ(records->Size(), 10u);
  // Bytes 8 to 11 are asked for and the file ends after byte 9, so two are copied.
  EXPECT_EQ(records->ReadAt(8, buffer, 4), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(records->ReadAt(10, buffer, 4), 0u);
  // An offset of 2^40 cut to 32 bits would become 0 and read four bytes; it has to count as beyond
  // the end.
  EXPECT_EQ(records->ReadAt(1ull << 40, buffer, 4), 0u);
}

TEST_F(FileSystemContractTest, RenameMovesAndReplaceReplaces) {
  Write("ZOTA4.DAT", "old");
  Write("ZOTA4.WRK", "new");
  // The source is found in another case, while the target is created exactly as spelled.
  files_->Rename(Dos("zota4.dat"), Dos("ZOTA4.TMP"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ZOTA4.TMP", "ZOTA4.WRK"}));
  EXPECT_EQ(ReadNativeFile(Native("ZOTA4.TMP")), "old");

  // The first Replace overwrites an existing target, so "old" is lost; the second has no ZOTA4.DAT
  // to replace and must work as a plain rename.
  files_->Replace(Dos("ZOTA4.WRK"), Dos("ZOTA4.TMP"));
  files_->Replace(Dos("ZOTA4.TMP"), Dos("ZOTA4.DAT"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ZOTA4.DAT"}));
  EXPECT_EQ(ReadNativeFile(Native("ZOTA4.DAT")), "new");

  // "zota4.DAT" is neither all upper nor all lower case, so Delete has to look for any spelling.
  files_->Delete(Dos("zota4.DAT"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{}));
}

TEST_F(FileSystemContractTest, FileExistsOnlyForOrdinaryFiles) {
  Write("ZOTA.WHO", "");
  temp_.MakeDirectory("ZOTADIR");
  // An empty file counts as existing.
  EXPECT_TRUE(files_->FileExists(Dos("zota.who"), Spellings::kAll, Links::kRefuse));
  EXPECT_FALSE(files_->FileExists(Dos("ZOTADIR"), Spellings::kAll, Links::kRefuse));
  EXPECT_FALSE(files_->FileExists(Dos("ZOTA.ERR"), Spellings::kAll, Links::kRefuse));
  // A missing directory, or a file used as one, answers false here, where ReadFile would raise 76.
  EXPECT_FALSE(files_->FileExists(Dos("NODIR\\ZOTA.WHO"), Spellings::kAll, Links::kRefuse));
  EXPECT_FALSE(files_->FileExists(Dos("ZOTA.WHO\\X"), Spellings::kAll, Links::kRefuse));
}

}  // namespace
}  // namespace zota
