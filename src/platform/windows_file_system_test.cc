// What the Windows file layer does that the system's own rules make its own: name forms, links as
// reparse points, attributes, replaces held off by other programs, locks of a killed process.
#include "platform/windows_file_system.h"

#include <windows.h>
// The header's macro would rename the file layer's own CreateFile.
#undef CreateFile

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.h"
#include "platform/system_file_system.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

// Set in the child that LockOfAKilledProcessIsReleased starts: the lock file it holds.
constexpr char kHoldLockVariable[] = "ZOTA_TEST_HOLD_LOCK";

class WindowsFileSystemTest : public ::testing::Test {
 protected:
  std::string Dos(const std::string& relative) const { return temp_.path() + "\\" + relative; }
  fs::path Path(const std::string& relative) const { return fs::path(temp_.path()) / relative; }
  void Write(const std::string& relative, const std::string& content) const {
    WriteNativeFile(Path(relative).string(), content);
  }
  std::string Read(const std::string& relative) const {
    return ReadNativeFile(Path(relative).string());
  }
  DWORD AttributesOf(const std::string& relative) const {
    return GetFileAttributesW(Path(relative).c_str());
  }
  void CreateWith(const std::string& name, const std::string& content) {
    auto file = files_.CreateNewFile(name);
    file->Append(content);
    file->Close();
  }

  TempDir temp_;
  WindowsFileSystem files_;
};

TEST(WindowsNamesTest, DriveLettersUncPathsAndLeadingSeparatorsAreAbsolute) {
  static const struct {
    const char* path;
    bool absolute;
  } cases[] = {
      {"C:\\BBS\\REPORT.TXT", true},
      {"c:/bbs/report.txt", true},
      {"C:REPORT.TXT", true},
      {"\\\\server\\share\\R.TXT", true},
      {"\\BBS\\R.TXT", true},
      {"/bbs/r.txt", true},
      {"REPORT.TXT", false},
      {"BBS\\R.TXT", false},
      {"1:X", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}

// The board's names as sysops write them reach the one file: either separator, doubled ones,
// any letter case, a path longer than the plain form allows, and bytes of code page 437.
TEST_F(WindowsFileSystemTest, EveryFormOfANameReachesTheSameFile) {
  fs::create_directories(Path("Node1"));
  Write("Node1/zota.who", " 12 \r\n");
  std::string forward = Dos("Node1/zota.who");
  for (char& c : forward) c = c == '\\' ? '/' : c;
  for (const std::string& name : {Dos("NODE1\\ZOTA.WHO"), forward, Dos("node1\\\\Zota.Who"),
                                  Dos("Node1\\..\\Node1\\ZOTA.WHO")}) {
    EXPECT_EQ(files_.ReadFile(name, Links::kRefuse), " 12 \r\n") << name;
  }
  const std::string deep = Dos(std::string(120, 'D') + "\\" + std::string(120, 'E'));
  fs::create_directories(Path(std::string(120, 'D') + "/" + std::string(120, 'E')));
  CreateWith(deep + "\\ZOTA1.DAT", "deep");
  EXPECT_EQ(files_.ReadFile(deep + "\\zota1.dat", Links::kRefuse), "deep");
  EXPECT_EQ(files_.ListMatches(deep, "ZOTA*.DAT", Links::kRefuse),
            std::vector<std::string>{"ZOTA1.DAT"});

  CreateWith(Dos("R\x81"
                 "CKBLICK.TXT"),
             "cp437");  // 0x81 is u with diaeresis
  EXPECT_TRUE(fs::exists(fs::path(temp_.path()) / L"R\u00fcCKBLICK.TXT"));
  EXPECT_EQ(files_.ListEntries(temp_.path(), {"R*.TXT"}, Links::kRefuse),
            std::vector<std::string>{"R\x81"
                                     "CKBLICK.TXT"});
}

TEST_F(WindowsFileSystemTest, AReparsePointIsRefusedAsALinkIs) {
  Write("target.dat", "target");
  std::error_code error;
  fs::create_symlink(Path("target.dat"), Path("ZOTA5.DAT"), error);
  if (error) GTEST_SKIP() << "no symbolic link can be made here: " << error.message();
  EXPECT_THROW(files_.ReadFile(Dos("ZOTA5.DAT"), Links::kRefuse), LinkRefused);
  EXPECT_THROW(files_.FileExists(Dos("ZOTA5.DAT"), Spellings::kAll, Links::kRefuse), LinkRefused);
  EXPECT_THROW(files_.ListMatches(temp_.path(), "ZOTA*.DAT", Links::kRefuse), LinkRefused);
  EXPECT_THROW(files_.AppendWhole(Dos("ZOTA5.DAT"), "x", Links::kRefuse), LinkRefused);
  EXPECT_EQ(files_.ReadFile(Dos("ZOTA5.DAT"), Links::kFollow), "target");
  CreateWith(Dos("ZOTA5.DAT"), "own");  // the link itself is removed, never what it names
  EXPECT_EQ(Read("target.dat"), "target");
  EXPECT_EQ(Read("ZOTA5.DAT"), "own");
}

// A working file is made with CREATE_NEW after what stood there is removed, a read-only
// leftover too; a replacement carries the read-only, hidden and archive bits of the file it
// replaces, and the read-only bit of that file does not stop the replace.
TEST_F(WindowsFileSystemTest, AReplacementKeepsTheAttributesOfTheFileItReplaces) {
  Write("ZOTA7.DAT", "old");
  Write("ZOTA7.WRK", "stale");
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(Path("ZOTA7.DAT").c_str(), kept));
  ASSERT_TRUE(SetFileAttributesW(Path("ZOTA7.WRK").c_str(), FILE_ATTRIBUTE_READONLY));
  auto file = files_.CreateReplacement(Dos("ZOTA7.WRK"), Dos("ZOTA7.DAT"));
  file->Append("new");
  file->Close();
  files_.Replace(Dos("ZOTA7.WRK"), Dos("ZOTA7.DAT"));
  EXPECT_EQ(Read("ZOTA7.DAT"), "new");
  EXPECT_FALSE(fs::exists(Path("ZOTA7.WRK")));
  EXPECT_EQ(AttributesOf("ZOTA7.DAT") & kept, kept);
  EXPECT_EQ(files_.ReadFileInto(Dos("ZOTA7.DAT"), Links::kRefuse, *std::make_unique<std::string>())
                .attributes->mode,
            kept);
  files_.Delete(Dos("ZOTA7.DAT"));  // as a rename over it would, a delete takes it
  EXPECT_FALSE(fs::exists(Path("ZOTA7.DAT")));
}

HANDLE OpenWithoutSharingDeletion(const fs::path& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A program holding the file replaced holds the replace off for as long as a second, then the
// replace is failure 70 naming that file, and nothing moved.
TEST_F(WindowsFileSystemTest, AReplaceWaitsASecondForAProgramHoldingTheFile) {
  Write("ZOTA8.DAT", "old");
  Write("ZOTA8.WRK", "newer");
  HANDLE holding = OpenWithoutSharingDeletion(Path("ZOTA8.DAT"));
  ASSERT_NE(holding, INVALID_HANDLE_VALUE);
  std::thread release([holding] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    CloseHandle(holding);
  });
  files_.Replace(Dos("ZOTA8.WRK"), Dos("ZOTA8.DAT"));
  release.join();
  EXPECT_EQ(Read("ZOTA8.DAT"), "newer");

  Write("ZOTA8.WRK", "newest");
  holding = OpenWithoutSharingDeletion(Path("ZOTA8.DAT"));
  ASSERT_NE(holding, INVALID_HANDLE_VALUE);
  const auto start = std::chrono::steady_clock::now();
  try {
    files_.Replace(Dos("ZOTA8.WRK"), Dos("ZOTA8.DAT"));
    ADD_FAILURE() << "the replace went through a file held without sharing its deletion";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kPermissionDenied);
    EXPECT_EQ(failure.file(), Dos("ZOTA8.DAT"));
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  CloseHandle(holding);
  EXPECT_EQ(Read("ZOTA8.DAT"), "newer");
  EXPECT_EQ(Read("ZOTA8.WRK"), "newest");
}

// An append with links refused leaves the other names of a file with several as they were.
TEST_F(WindowsFileSystemTest, AnAppendLeavesTheOtherHardLinksOfTheFileAsTheyWere) {
  Write("ZOTA.ERR", "first\r\n");
  if (!CreateHardLinkW(Path("BACKUP.ERR").c_str(), Path("ZOTA.ERR").c_str(), nullptr)) {
    GTEST_SKIP() << "no hard link can be made here";
  }
  files_.AppendWhole(Dos("ZOTA.ERR"), "second\r\n", Links::kRefuse);
  EXPECT_EQ(Read("ZOTA.ERR"), "first\r\nsecond\r\n");
  EXPECT_EQ(Read("BACKUP.ERR"), "first\r\n");
  EXPECT_FALSE(fs::exists(Path("ZOTA.ERR.WRK")));
}

// Not a test of its own: the child of LockOfAKilledProcessIsReleased, which holds the lock until
// it is killed.
TEST(WindowsLockHolder, HoldsTheLockUntilKilled) {
  const char* lock_file = std::getenv(kHoldLockVariable);
  if (lock_file == nullptr) GTEST_SKIP() << "run by LockOfAKilledProcessIsReleased alone";
  WindowsFileSystem files;
  auto lock = files.Lock(lock_file, LockMode::kExclusive, 0);
  if (lock == nullptr) std::_Exit(2);
  WriteNativeFile(std::string(lock_file) + ".held", "");
  Sleep(INFINITE);
}

TEST_F(WindowsFileSystemTest, LockOfAKilledProcessIsReleased) {
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  const std::string lock_file = Dos("ZOTA.LCK");
  SetEnvironmentVariableA(kHoldLockVariable, lock_file.c_str());
  std::wstring command = L"\"" + std::wstring(program) +
                         L"\" --gtest_filter=WindowsLockHolder.HoldsTheLockUntilKilled";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &child);
  SetEnvironmentVariableA(kHoldLockVariable, nullptr);
  ASSERT_TRUE(started);
  for (int i = 0; i < 3000 && !fs::exists(Path("ZOTA.LCK.held")); ++i) Sleep(10);
  ASSERT_TRUE(fs::exists(Path("ZOTA.LCK.held")));
  EXPECT_EQ(files_.Lock(lock_file, LockMode::kShared, 50), nullptr);
  TerminateProcess(child.hProcess, 9);
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  EXPECT_NE(files_.Lock(lock_file, LockMode::kExclusive, 5000), nullptr);
}

// The run lock's bytes on one file: shared runs together, an exclusive one alone, a waiting
// exclusive one before the shared ones asked for after it, and the users' bytes apart.
TEST_F(WindowsFileSystemTest, LocksKeepTheRunLocksRules) {
  const std::string lock_file = Dos("ZOTA.LCK");
  auto first = files_.Lock(lock_file, LockMode::kShared, 0);
  auto second = files_.Lock(lock_file, LockMode::kShared, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(files_.Lock(lock_file, LockMode::kExclusive, 20), nullptr);
  auto user = files_.LockRange(lock_file, 2 + 12, 1, 0);
  EXPECT_NE(user, nullptr);
  EXPECT_EQ(files_.LockRange(lock_file, 2 + 12, 1, 0), nullptr);
  EXPECT_NE(files_.LockRange(lock_file, 2 + 13, 1, 0), nullptr);
  std::unique_ptr<FileLock> exclusive;
  std::thread waiter([&] { exclusive = files_.Lock(lock_file, LockMode::kExclusive, 5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(files_.Lock(lock_file, LockMode::kShared, 20), nullptr);  // behind the waiter
  first.reset();
  second.reset();
  waiter.join();
  EXPECT_NE(exclusive, nullptr);
  EXPECT_EQ(fs::file_size(Path("ZOTA.LCK")), 0u);
}

}  // namespace
}  // namespace zota
