/*
 * Holds the file system in memory to the behaviour of the disk. One list of steps runs in order on
 * both, each step giving a string, and a failure is turned into a string too, so that results and
 * failures compare alike. The steps share their files: later ones use, replace or delete what
 * earlier ones left, so moving or dropping one can change the outcome of others. A second test
 * checks which calls before_change sees and that its refusal holds.
 */
#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/system_file_system.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

// What a call gave: its result, or the failure with its code and name.
using Step = std::function<std::string(FileSystem& files, const std::string& root)>;

// Runs one step and makes its failure comparable: the two roots differ, so the root at the start
// of the failing name becomes "{root}". A failure on C:\NODE\GONE\X reads "{root}\GONE\X" after
// its code.
std::string Outcome(const Step& step, FileSystem& files, const std::string& root) {
  try {
    return step(files, root);
  } catch (const Failure& failure) {
    std::string file = failure.file();
    if (file.starts_with(root)) file = "{root}" + file.substr(root.size());
    return "failure " + std::to_string(failure.code()) + " " + file;
  }
}

// A failure to open passes through to Outcome. The fixed "written" gives a step that only writes
// something to compare.
std::string Write(FileSystem& files, const std::string& name, const std::string& content,
                  bool append = false) {
  std::unique_ptr<WritableFile> file =
      append ? files.AppendFile(name, Links::kFollow) : files.CreateFile(name);
  file->Append(content);
  file->Close();
  return "written";
}

// Keeps the order of the names, so a wrong order fails the comparison as a wrong name does.
std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += name + " ";
  return joined;
}

// The same calls on the disk and in memory give the same results and the same failures.
TEST(MemoryFileSystemTest, AnswersTheCallsAsTheDiskDoes) {
  const std::vector<std::pair<const char*, Step>> steps = {
      {"read a missing file",
       [](FileSystem& f, auto& r) { return f.ReadFile(r + "\\ZOTA.WHO", Links::kFollow); }},
      {"read in a missing directory",
       [](FileSystem& f, auto& r) { return f.ReadFile(r + "\\GONE\\ZOTA.WHO", Links::kFollow); }},
      {"create", [](FileSystem& f, auto& r) { return Write(f, r + "\\ZOTA.WHO", " 2 \r\n"); }},
      {"read in another spelling",
       [](FileSystem& f, auto& r) { return f.ReadFile(r + "/zota.who", Links::kFollow); }},
      {"create in a missing directory",
       [](FileSystem& f, auto& r) { return Write(f, r + "\\GONE\\ZOTA.WHO", ""); }},
      {"append after a Ctrl-Z",
       [](FileSystem& f, auto& r) {
         // Two marks, so that cutting at the first and cutting at the last would give different
         // files.
         Write(f, r + "\\ZOTA.ERR", "old\r\n\x1a\x1a");
         Write(f, r + "\\ZOTA.ERR", "new\r\n", true);
         return f.ReadFile(r + "\\ZOTA.ERR", Links::kFollow);
       }},
      {"append whole after a Ctrl-Z",
       [](FileSystem& f, auto& r) {
         // Creating the file again empties what the step before left in it.
         Write(f, r + "\\ZOTA.ERR", "old\r\n\x1a");
         f.AppendWhole(r + "\\ZOTA.ERR", "whole\r\n", Links::kRefuse);
         // The same call on a file that isn't there yet, which must create it.
         f.AppendWhole(r + "\\ZOTADATE", " 1 \r\n", Links::kFollow);
         return f.ReadFile(r + "\\ZOTA.ERR", Links::kFollow) +
                f.ReadFile(r + "\\ZOTADATE", Links::kFollow);
       }},
      {"append whole in a missing directory",
       [](FileSystem& f, auto& r) {
         f.AppendWhole(r + "\\GONE\\ZOTA.ERR", "x", Links::kFollow);
         // Reached when nothing was raised; the missing directory should end the step before this
         // with a failure.
         return "appended";
       }},
      {"syncs",
       [](FileSystem& f, auto& r) {
         f.SyncDirectory(r);
         f.SyncFileSystem(r);
         return "synced";
       }},
      {"sync of a missing directory",
       [](FileSystem& f, auto& r) {
         f.SyncDirectory(r + "\\GONE");
         return "synced";
       }},
      {"append creates",
       [](FileSystem& f, auto& r) {
         Write(f, r + "\\REPORT.TXT", "x", true);
         return f.ReadFile(r + "\\REPORT.TXT", Links::kFollow);
       }},
      {"records of a missing file",
       [](FileSystem& f, auto& r) {
         // Must come before the step that writes SFMSG01.LMR. Opening the missing file gives size
         // 0 and must not create it.
         return std::to_string(f.OpenRecords(r + "\\SFMSG01.LMR")->Size()) +
                (f.FileExists(r + "\\SFMSG01.LMR", Spellings::kAll, Links::kRefuse) ? " made"
                                                                                    : " not made");
       }},
      {"records in a missing directory",
       [](FileSystem& f, auto& r) {
         // Unlike a missing file, a missing directory is a failure here, so no size comes back.
         return std::to_string(f.OpenRecords(r + "\\GONE\\X")->Size());
       }},
      {"records",
       [](FileSystem& f, auto& r) {
         Write(f, r + "\\SFMSG01.LMR", "abcdefgh");
         char buffer[8] = {};
         // Asks for 4 bytes with 2 left from offset 6, so the answer is "gh".
         std::size_t got = f.OpenRecords(r + "\\SFMSG01.LMR")->ReadAt(6, buffer, 4);
         return std::string(buffer, got);
       }},
      {"rename onto an existing file",
       [](FileSystem& f, auto& r) {
         // Both files exist from earlier steps. The refused rename must leave both in place, which
         // the list of files at the end confirms.
         f.Rename(r + "\\ZOTA.WHO", r + "\\ZOTA.ERR");
         return "renamed";
       }},
      {"rename a missing file",
       [](FileSystem& f, auto& r) {
         f.Rename(r + "\\ZOTA9.TMP", r + "\\ZOTA9.DAT");
         return "renamed";
       }},
      {"rename and replace",
       [](FileSystem& f, auto& r) {
         Write(f, r + "\\ZOTA2.WRK", "2");
         f.Rename(r + "\\ZOTA2.WRK", r + "\\ZOTA2.DAT");
         Write(f, r + "\\ZOTA2.WRK", "22");
         f.Replace(r + "\\ZOTA2.WRK", r + "\\ZOTA2.DAT");
         // "22" alone shows that the second file took the place of the first and that its old name
         // is gone.
         return f.ReadFile(r + "\\ZOTA2.DAT", Links::kFollow) +
                (f.FileExists(r + "\\ZOTA2.WRK", Spellings::kAll, Links::kRefuse) ? " +wrk" : "");
       }},
      {"replace from a missing file",
       [](FileSystem& f, auto& r) {
         f.Replace(r + "\\ZOTA9.WRK", r + "\\ZOTA2.DAT");
         return "replaced";
       }},
      {"list in order",
       [](FileSystem& f, auto& r) {
         // Created out of order and in mixed case. ZOTA.LCK doesn't fit the pattern, while
         // ZOTA2.DAT from an earlier step does, so four names come back.
         for (const char* name : {"ZOTA10.DAT", "zota3.dat", "ZOTA.LCK", "Zota1.Dat"})
           Write(f, r + "\\" + name, "");
         return Joined(f.ListMatches(r, "ZOTA*.DAT", Links::kFollow));
       }},
      {"list a missing directory",
       [](FileSystem& f, auto& r) {
         return Joined(f.ListMatches(r + "\\GONE", "*.*", Links::kFollow));
       }},
      {"delete",
       [](FileSystem& f, auto& r) {
         // The file was created as "zota3.dat", so this also deletes through another spelling.
         f.Delete(r + "\\ZOTA3.DAT");
         return Joined(f.ListMatches(r, "ZOTA*.DAT", Links::kFollow));
       }},
      {"delete a missing file",
       [](FileSystem& f, auto& r) {
         f.Delete(r + "\\ZOTA3.DAT");
         return "deleted";
       }},
      {"create anew",
       [](FileSystem& f, auto& r) {
         // The file exists as "Zota1.Dat" from the listing step; in memory it takes the new
         // spelling, which the list at the end expects.
         std::unique_ptr<WritableFile> file = f.CreateNewFile(r + "\\ZOTA1.DAT");
         file->Append("anew");
         file->Close();
         return f.ReadFile(r + "\\ZOTA1.DAT", Links::kFollow);
       }},
      {"locks",
       [](FileSystem& f, auto& r) {
         std::string lock = r + "\\ZOTA.LCK";
         auto shared = f.Lock(lock, LockMode::kShared, 0);
         auto another = f.Lock(lock, LockMode::kShared, 0);
         // Two shared locks are held at this point, so an exclusive one must be refused.
         bool exclusive_refused = f.Lock(lock, LockMode::kExclusive, 0) == nullptr;
         // Both have to be released: the exclusive lock below is refused while even one is left.
         shared.reset();
         another.reset();
         auto exclusive = f.Lock(lock, LockMode::kExclusive, 0);
         bool shared_refused = f.Lock(lock, LockMode::kShared, 0) == nullptr;
         // Names each of the three outcomes, so a mismatch shows which one differs.
         return std::string(exclusive_refused ? "exclusive waits; " : "") +
                (exclusive != nullptr ? "exclusive taken; " : "") +
                (shared_refused ? "shared waits" : "");
       }},
  };

  // Declared first and so destroyed last, after the file layer that works in it.
  TempDir temp;
  Threads threads(0);
  std::unique_ptr<FileSystem> system_files = OpenSystemFileSystem(threads);
  FileSystem& disk = *system_files;
  MemoryFileSystem memory;
  const std::string disk_root = temp.MakeDirectory("node");
  const std::string memory_root = "C:\\NODE";
  memory.MakeDirectory(memory_root);
  for (const auto& [what, step] : steps) {
    // The disk's answer is the expected one; no result is written out by hand. Nothing is reset
    // between steps.
    std::string on_disk = Outcome(step, disk, disk_root);
    EXPECT_EQ(Outcome(step, memory, memory_root), on_disk) << what;
  }
  // What the steps leave, in byte order: "ZOTA1.DAT" precedes "ZOTA10.DAT" because "." sorts
  // before "0". ZOTA3.DAT was deleted and ZOTA2.WRK moved.
  EXPECT_EQ(
      memory.FileNames(memory_root),
      (std::vector<std::string>{"REPORT.TXT", "SFMSG01.LMR", "ZOTA.ERR", "ZOTA.LCK", "ZOTA.WHO",
                                "ZOTA1.DAT", "ZOTA10.DAT", "ZOTA2.DAT", "ZOTADATE"}));
}

// The calls that would change something go past before_change, which may refuse them.
TEST(MemoryFileSystemTest, TellsEveryChangeBeforeItIsMade) {
  MemoryFileSystem files;
  files.Put("C:\\NODE\\ZOTA1.DAT", "1: 1 ; 2 \r\n");
  std::vector<std::string> changes;
  files.before_change = [&](std::string_view call, const std::string& name) {
    // Noted before the throw, so the refused Delete is in the list as well.
    changes.push_back(std::string(call) + " " + name);
    if (call == "Delete") throw Failure(kPermissionDenied, name);
  };
  // Reading and listing change nothing, so neither may show up in `changes`.
  EXPECT_EQ(files.ReadFile("C:\\NODE\\ZOTA1.DAT", Links::kFollow), "1: 1 ; 2 \r\n");
  EXPECT_EQ(files.ListMatches("C:\\NODE", "*.DAT", Links::kFollow),
            std::vector<std::string>{"ZOTA1.DAT"});
  files.Rename("C:\\NODE\\ZOTA1.DAT", "C:\\NODE\\ZOTA1.TMP");
  EXPECT_THROW(files.Delete("C:\\NODE\\ZOTA1.TMP"), Failure);
  // The refusal came before the file was touched, so it is still there under its new name.
  EXPECT_TRUE(files.FileExists("C:\\NODE\\ZOTA1.TMP", Spellings::kAll, Links::kRefuse));
  // A rename is reported once, under the old name.
  EXPECT_EQ(changes,
            (std::vector<std::string>{"Rename C:\\NODE\\ZOTA1.DAT", "Delete C:\\NODE\\ZOTA1.TMP"}));
}

}  // namespace
}  // namespace zota
