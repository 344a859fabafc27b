// Damaged and unreadable inputs given to the built program, run as a board's batch step runs it
// (no terminal, stdin from /dev/null): each ends with the failure report naming what failed, or
// with the way the operation handles it, and no tally changes that the operation would not
// change. The host's files never change.
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/error_log_entry.h"
#include "testing/linux_only.h"
#include "testing/nobody.h"
#include "testing/run_binary.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// The content of a file the run deletes, and of one whose content the clock decides.
const std::string kGone = "<gone>";
// Both marks sit in `changed` where real content would, so no case may expect a file that holds
// exactly one of these texts.
const std::string kAnyContent = "<any>";
// The one file a run may add without a case listing it; the check accepts it only when it is
// empty.
const std::string kRunLockFile = "ZOTA.LCK";

// Every file under a directory with its content; directories and unreadable entries as marks.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  // Keys are paths relative to `root`, so a snapshot taken before a run and one taken after it can
  // be compared name by name.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      // The mark lets a case put a directory where a file belongs and still see that the run left
      // it there.
      files[relative] = "<directory>";
    } else {
      // A file whose permissions a case took away may be closed to the test's own process too. The
      // mark keeps its name in the map, so its deletion would still be noticed.
      try {
        files[relative] = ReadNativeFile(entry.path().string());
      } catch (const std::runtime_error&) {
        files[relative] = "<unreadable>";
      }
    }
  }
  return files;
}

// A small board and its store in a temporary directory: three users, two conferences, a tally
// file for each user, ZOTADATE and ZOTA.WHO.
class DamagedBoard : public ZotaSite {
 public:
  // User n's number in conference c is entry n of SetLastRead(c, ...), and ZOTAn.DAT holds a line
  // "c: first ; second" for it. The expected contents below follow from these numbers. User 1 has
  // read to 10 in conference 1 and the tally says "1: 8 ; 9": /O and /ALL bring the second number
  // up to date, giving "1: 8 ; 10", while /R copies the second over the first, giving "1: 9 ; 9".
  DamagedBoard() {
    board_.SetConferences({"General", "Files"});
    board_.SetUsers({"Ann", "Bob", "Cy"});
    board_.SetLastRead(1, {10, 20, 0});
    board_.SetLastRead(2, {5, 0, 7});
    WriteOwn("ZOTA1.DAT", "1: 8 ; 9 \r\n2: 5 ; 5 \r\n");
    WriteOwn("ZOTA2.DAT", "1: 15 ; 18 \r\n");
    WriteOwn("ZOTA3.DAT", "2: 7 ; 7 \r\n");
    WriteOwn("ZOTADATE", " 35054.5 \r\n");
    // Names user 1, on whom a plain /O works. The cases expect /O to delete this file even when a
    // number on the command line, as in /O2, names the user.
    WriteOwn("ZOTA.WHO", " 1 \r\n");
  }

  // Nothing creates this directory, so a file looked for in it fails with "Path not found" (76),
  // where one looked for in Empty() fails with "File not found" (53).
  std::string Missing() const { return temp_.path() + "/missing"; }
  // A directory that exists and holds nothing: a last-read directory mistyped or not mounted.
  std::string Empty() { return temp_.MakeDirectory("empty"); }
  // Leaves the store of a board that was never counted. The cases that run /S on such a store give
  // it no answer, while those that keep the tallies answer y on standard input. ZOTA.WHO stays.
  void RemoveTallies() {
    for (const char* name : {"ZOTA1.DAT", "ZOTA2.DAT", "ZOTA3.DAT", "ZOTADATE"}) {
      std::filesystem::remove(caller_dir_ + "/" + name);
    }
  }
  // The file has to go first, since create_directory does not replace one. A directory that holds
  // anything makes the removal throw.
  void MakeDirectoryAt(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
  }
  // Meant for a size below the present one: resize_file would fill a larger one up with zero
  // bytes.
  void Truncate(const std::string& path, std::size_t size) {
    std::filesystem::resize_file(path, size);
  }

  // The names as the program forms them in its messages.
  std::string Expand(std::string text) const {
    // {empty} is spelled out here because Empty() creates the directory and so cannot be called
    // from a const method.
    const std::pair<std::string, std::string> names[] = {
        {"{caller}", caller_dir_},
        {"{conf}", board_.conference_dir()},
        {"{lmr}", board_.last_read_dir()},
        {"{users}", board_.user_dir()},
        {"{missing}", Missing()},
        {"{empty}", (std::filesystem::path(temp_.path()) / "empty").string()},
    };
    for (const auto& [mark, value] : names) {
      // Each search starts again at the front of the text, so the loop ends only as long as no
      // value contains its own mark.
      for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
        text.replace(at, mark.size(), value);
      }
    }
    return text;
  }

  // Runs `program`, the built program as nobody can run it, in the caller directory with stdin
  // from /dev/null. As root, the run becomes nobody so that taken-away permissions count; the
  // files are given to nobody first.
  BinaryResult Run(const ProgramForNobody& program, const std::vector<std::string>& arguments,
                   const std::string& input) {
    const bool as_nobody = RunningAsRoot();
    // This comes after the case's damage, so the files and directories the damage made change
    // owner as well. Snapshots record names and contents only, and the new owner does not show as
    // a change.
    if (as_nobody) GiveToNobody(temp_.path());
    BinaryRun run{program.path(), arguments, caller_dir_};
    // With no input the field keeps its default, so a case cannot ask for an empty file on
    // standard input as distinct from /dev/null.
    if (!input.empty()) run.input = input;
    // With both streams in one text, a case's `output` is found whichever of them the program
    // wrote it to.
    run.errors_into_output = true;
    run.as_nobody = as_nobody;
    return RunBinary(run);
  }
};

// The mode is replaced as a whole, so the owner loses the right to read too. On Linux the file can
// still be listed and deleted, because that depends on its directory's mode.
void TakeAwayEveryPermission(const std::string& path) {
  std::filesystem::permissions(path, std::filesystem::perms::none);
}

// The date line of the error log holds the day of the run.
std::string WithoutDate(const std::string& error_log) {
  // "Date:Jan 05,24" becomes "Date:{date}", which is what ErrorLog puts there. A date in any other
  // form is left alone and then fails the comparison, so the form of the line is tested even
  // though the day is not.
  return std::regex_replace(error_log, std::regex("Date:[A-Z][a-z]{2} \\d\\d,\\d\\d\r\n"),
                            "Date:{date}\r\n");
}

// The entry expected in ZOTA.ERR. `file` has no directory, only a leading backslash. The cases use
// code 53 for a missing file, 76 for a missing directory, 75 for a directory in the file's place,
// 70 for a file that may not be read, and 63 for a user number below 1.
std::string ErrorLog(int user, const std::string& file, int code) {
  return ErrorLogEntry("{date}", user, file, code);
}

// The cases fill this in by position, so the order of the fields matters; `input` comes last with
// a default so that most cases can leave it out.
struct DamagedCase {
  const char* what;
  // Runs before the first snapshot, so what it does to the store is part of the starting state and
  // does not belong in `changed`.
  std::function<void(DamagedBoard&)> damage;
  std::vector<std::string> arguments;
  // 255 goes with a failure report that ends the run, 0 with damage the operation copes with.
  int exit_code;
  // A text the run's output must hold (names in braces expanded).
  std::string output;
  // The caller directory's files that change: their new content, kGone or kAnyContent. Every
  // other file stays byte for byte, and no file is added.
  std::map<std::string, std::string> changed;
  // What standard input holds; empty for /dev/null.
  std::string input = "";
};

TEST(DamagedInputTest, EndsWithTheFailureReportOrTheHandledPath) {
  using T = DamagedBoard;
  const std::string ten_mb(std::size_t{10} * 1024 * 1024, ' ');
  const std::string huge_item(std::size_t{10} * 1024 * 1024, 'x');
  const std::map<std::string, std::string> none;
  // What /R makes of the undamaged store: each first number takes the value of the second, 8 ; 9
  // becoming 9 ; 9 and 15 ; 18 becoming 18 ; 18. ZOTA3.DAT is not listed because its 7 ; 7 comes
  // out the same.
  const std::map<std::string, std::string> reset = {{"ZOTA1.DAT", "1: 9 ; 9 \r\n2: 5 ; 5 \r\n"},
                                                    {"ZOTA2.DAT", "1: 18 ; 18 \r\n"},
                                                    {"ZOTADATE", kAnyContent}};
  // Every byte value from 0 to 255, four times over. As ZOTA.CFG it must end in the report of too
  // few items and not pass for six strange settings.
  std::string binary;
  for (int i = 0; i < 1024; ++i) binary += static_cast<char>(i % 256);

  // Some of the damage functions capture the large strings above by reference, so those strings
  // must outlive the loop that runs the cases.
  std::vector<DamagedCase> cases = {
      // ZOTA.CFG
      {"ZOTA.CFG empty",
       [](T& t) { t.WriteOwn("ZOTA.CFG", ""); },
       {"/R"},
       255,
       "Input past end of file: {caller}\\ZOTA.CFG\nZOTA.CFG holds no items, not six.\nItem 1 (the "
       "board's name) and the items after it are missing.\nPress any key to return to system",
       none},
      {"ZOTA.CFG binary",
       [&](T& t) { t.WriteOwn("ZOTA.CFG", binary); },
       {"/R"},
       255,
       "Input past end of file: {caller}\\ZOTA.CFG",
       none},
      {"ZOTA.CFG one huge line",
       [&](T& t) { t.WriteOwn("ZOTA.CFG", huge_item); },
       {"/R"},
       255,
       "Input past end of file: {caller}\\ZOTA.CFG",
       none},
      {"ZOTA.CFG with a huge first item",
       [&](T& t) {
         // All six items are present and only the length of the first is unusual. The program does
         // not use item 1, and /R completes even though "U" is not the board's user directory.
         t.WriteOwn("ZOTA.CFG", huge_item + "\r\n1\r\nR\r\n" + t.board_.conference_dir() + "\r\n" +
                                    t.board_.last_read_dir() + "\r\nU\r\n");
       },
       {"/R"},
       0,
       "Completed!",
       reset},
      {"ZOTA.CFG a directory",
       [](T& t) { t.MakeDirectoryAt(t.caller_dir_ + "/ZOTA.CFG"); },
       {"/R"},
       255,
       "Path/File access error: {caller}\\ZOTA.CFG",
       none},
      {"ZOTA.CFG with a missing conference directory, /O",
       [](T& t) {
         // ZOTA.WHO is gone although the run fails: /O has used it up by the time it finds
         // SFMCONF.DAT out of reach.
         t.WriteConfiguration(t.Missing(), t.board_.last_read_dir(), t.board_.user_dir());
       },
       {"/O"},
       255,
       "Path not found: {missing}\\SFMCONF.DAT",
       {{"ZOTA.WHO", kGone}}},
      {"ZOTA.CFG with a missing last-read directory, /O",
       [](T& t) {
         // For a single user, an unreachable last-read file is written to ZOTA.ERR and the run
         // still exits with 0; the same damage under /ALL, in the next case, ends the run with
         // 255.
         t.WriteConfiguration(t.board_.conference_dir(), t.Missing(), t.board_.user_dir());
       },
       {"/O"},
       0,
       "Updating.!",
       {{"ZOTA.WHO", kGone}, {"ZOTA.ERR", ErrorLog(1, "\\SFMSG01.LMR", 76)}}},
      {"ZOTA.CFG with a missing last-read directory, /ALL",
       [](T& t) {
         t.WriteConfiguration(t.board_.conference_dir(), t.Missing(), t.board_.user_dir());
       },
       {"/ALL"},
       255,
       "Path not found: {missing}\\SFMSG01.LMR",
       none},
      {"ZOTA.CFG with a missing last-read directory, /S",
       [](T& t) {
         // Without tallies /S has nothing to ask about, so this case needs no input and meets the
         // missing directory directly.
         t.RemoveTallies();
         t.WriteConfiguration(t.board_.conference_dir(), t.Missing(), t.board_.user_dir());
       },
       {"/S"},
       255,
       "Path not found: {missing}\\SFMSG01.LMR",
       none},
      {"ZOTA.CFG with a missing user directory, /C3",
       [](T& t) {
         t.WriteConfiguration(t.board_.conference_dir(), t.board_.last_read_dir(), t.Missing());
       },
       {"/C3"},
       255,
       "Path not found: {missing}\\SFUSERS.DAT",
       none},
      {"ZOTA.CFG with a missing user directory, /I",
       [](T& t) {
         // ZOTA.WHO keeps its content here, because the directory itself is missing. When the
         // directory exists and only SFWHOSON.DAT is absent, the cases further down expect /I to
         // leave ZOTA.WHO empty.
         t.WriteConfiguration(t.board_.conference_dir(), t.board_.last_read_dir(), t.Missing());
       },
       {"/I"},
       255,
       "Reading User.\nPath not found: {missing}\\SFWHOSON.DAT",
       none},

      // A last-read directory without the board's last-read files costs no count.
      {"last-read directory without last-read files, /O2",
       [](T& t) {
         // The directory exists, so the log shows 53 and not 76. The entry names user 2 from the
         // command line, not user 1 from ZOTA.WHO, and ZOTA2.DAT keeps its 15 ; 18.
         t.WriteConfiguration(t.board_.conference_dir(), t.Empty(), t.board_.user_dir());
       },
       {"/O2"},
       0,
       "Updating.!",
       {{"ZOTA.WHO", kGone}, {"ZOTA.ERR", ErrorLog(2, "\\SFMSG01.LMR", 53)}}},
      {"last-read directory without last-read files, /ALL",
       [](T& t) {
         t.WriteConfiguration(t.board_.conference_dir(), t.Empty(), t.board_.user_dir());
       },
       {"/ALL"},
       255,
       "File not found: {empty}\\SFMSG01.LMR",
       none},
      {"last-read directory without last-read files, /S answered y",
       [](T& t) {
         // Even after the answer y, the tallies must survive: the run has to fail on the last-read
         // file before it clears or rewrites any of them.
         t.WriteConfiguration(t.board_.conference_dir(), t.Empty(), t.board_.user_dir());
       },
       {"/S"},
       255,
       "File not found: {empty}\\SFMSG01.LMR",
       none,
       "y\n"},
      {"missing last-read directory, /S answered y",
       [](T& t) {
         t.WriteConfiguration(t.board_.conference_dir(), t.Missing(), t.board_.user_dir());
       },
       {"/S"},
       255,
       "Path not found: {missing}\\SFMSG01.LMR",
       none,
       "y\n"},
      {"missing conference directory, /S answered y",
       [](T& t) {
         t.WriteConfiguration(t.Missing(), t.board_.last_read_dir(), t.board_.user_dir());
       },
       {"/S"},
       255,
       "Path not found: {missing}\\SFMCONF.DAT",
       none,
       "y\n"},
      {"last-read directory without last-read files, new board, /S",
       [](T& t) {
         // The same empty directory that stops /S when there are tallies is accepted when there
         // are none to lose: the run completes and writes only ZOTADATE.
         t.RemoveTallies();
         t.WriteConfiguration(t.board_.conference_dir(), t.Empty(), t.board_.user_dir());
       },
       {"/S"},
       0,
       "DONE!",
       {{"ZOTADATE", kAnyContent}}},
      {"only conference 2's last-read file, /O",
       [](T& t) { std::filesystem::remove(t.board_.LastReadPath(1)); },
       {"/O"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}, {"ZOTA1.DAT", "2: 5 ; 5 \r\n"}}},
      {"only conference 2's last-read file, /S answered y",
       [](T& t) { std::filesystem::remove(t.board_.LastReadPath(1)); },
       {"/S"},
       0,
       "DONE!",
       {{"ZOTA1.DAT", "2: 5 ; 5 \r\n"},
        {"ZOTA2.DAT", kGone},
        {"ZOTA3.DAT", "2: 7 ; 7 \r\n"},
        {"ZOTADATE", kAnyContent}},
       "y\n"},

      // The who-is-on file
      {"SFWHOSON.DAT missing, /I",
       [](T&) {},
       {"/I"},
       255,
       "Reading User.\nFile not found: {users}\\SFWHOSON.DAT",
       {{"ZOTA.WHO", ""}}},
      {"SFWHOSON.DAT shorter than one record, /I",
       [](T& t) { WriteNativeFile(t.board_.user_dir() + "/SFWHOSON.DAT", std::string(2, '\x04')); },
       {"/I"},
       255,
       "Input past end of file: {users}\\SFWHOSON.DAT",
       {{"ZOTA.WHO", ""}}},

      // ZOTA.WHO
      {"ZOTA.WHO empty",
       [](T& t) { t.WriteOwn("ZOTA.WHO", ""); },
       {"/O"},
       0,
       "User data not found!",
       none},
      {"ZOTA.WHO text",
       [](T& t) { t.WriteOwn("ZOTA.WHO", "hello\r\n"); },
       {"/O"},
       0,
       "Updating.!",
       {{"ZOTA.WHO", kGone}, {"ZOTA.ERR", ErrorLog(0, "\\SFMSG01.LMR", 63)}}},
      {"ZOTA.WHO 99999",
       [](T& t) { t.WriteOwn("ZOTA.WHO", " 99999 \r\n"); },
       {"/O"},
       0,
       "User data not found!",
       none},
      {"ZOTA.WHO negative",
       [](T& t) { t.WriteOwn("ZOTA.WHO", "-5 \r\n"); },
       {"/O"},
       0,
       "Updating.!",
       {{"ZOTA.WHO", kGone}, {"ZOTA.ERR", ErrorLog(-5, "\\SFMSG01.LMR", 63)}}},
      {"ZOTA.WHO a directory",
       [](T& t) { t.MakeDirectoryAt(t.caller_dir_ + "/ZOTA.WHO"); },
       {"/O"},
       0,
       "User data not found!",
       none},

      // Tally files
      {"tally file with garbage lines, /R",
       [](T& t) {
         // /R works line by line. Lines with neither colon nor semicolon stay byte for byte, while
         // "::;;x" is taken as a line with an empty conference and no numbers, and is written back
         // as ": 0 ; 0 ".
         t.WriteOwn("ZOTA1.DAT", "garbage\r\n1: 8 ; 9 \r\n::;;x\r\n\xff\xfe\x80\r\n2: 5 ; 5 \r\n");
       },
       {"/R"},
       0,
       "Completed!",
       {{"ZOTA1.DAT", "garbage\r\n1: 9 ; 9 \r\n: 0 ; 0 \r\n\xff\xfe\x80\r\n2: 5 ; 5 \r\n"},
        {"ZOTA2.DAT", "1: 18 ; 18 \r\n"},
        {"ZOTADATE", kAnyContent}}},
      {"tally file with garbage lines, /O",
       [](T& t) {
         // The same content under /O: the file is written anew from the board's conferences, so
         // the garbage lines vanish. Conference 1 keeps its 8 and takes 10 from the last-read
         // file.
         t.WriteOwn("ZOTA1.DAT", "garbage\r\n1: 8 ; 9 \r\n::;;x\r\n\xff\xfe\x80\r\n2: 5 ; 5 \r\n");
       },
       {"/O"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}, {"ZOTA1.DAT", "1: 8 ; 10 \r\n2: 5 ; 5 \r\n"}}},
      {"tally file with garbage lines, /C3",
       [](T& t) { t.WriteOwn("ZOTA1.DAT", "garbage\r\n1: 8 ; 9 \r\n::;;x\r\n\xff\r\n"); },
       {"/C3"},
       0,
       "DONE!",
       none},
      {"tally file of NULs, /C3",
       [](T& t) { t.WriteOwn("ZOTA2.DAT", std::string(4096, '\0')); },
       {"/C3"},
       0,
       "DONE!",
       none},
      {"tally file of NULs, /R",
       [](T& t) { t.WriteOwn("ZOTA2.DAT", std::string(4096, '\0')); },
       {"/R"},
       0,
       "Completed!",
       {{"ZOTA1.DAT", "1: 9 ; 9 \r\n2: 5 ; 5 \r\n"},
        {"ZOTA2.DAT", "\r\n"},
        {"ZOTADATE", kAnyContent}}},
      {"tally file of NULs, /O2",
       [](T& t) { t.WriteOwn("ZOTA2.DAT", std::string(4096, '\0')); },
       {"/O2"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}, {"ZOTA2.DAT", "1: 20 ; 20 \r\n"}}},
      {"tally file with a 10 MB line, /R",
       [&](T& t) { t.WriteOwn("ZOTA3.DAT", "2: 7 ;" + ten_mb + "9 \r\n"); },
       {"/R"},
       0,
       "Completed!",
       {{"ZOTA1.DAT", "1: 9 ; 9 \r\n2: 5 ; 5 \r\n"},
        {"ZOTA2.DAT", "1: 18 ; 18 \r\n"},
        {"ZOTA3.DAT", "2: 9 ; 9 \r\n"},
        {"ZOTADATE", kAnyContent}}},
      {"tally file with a 10 MB line, /ALL",
       [&](T& t) { t.WriteOwn("ZOTA3.DAT", "2: 7 ;" + ten_mb + "9 \r\n"); },
       {"/ALL"},
       0,
       "ALL DONE!",
       {{"ZOTA1.DAT", "1: 8 ; 10 \r\n2: 5 ; 5 \r\n"},
        {"ZOTA2.DAT", "1: 15 ; 20 \r\n"},
        {"ZOTA3.DAT", "2: 7 ; 7 \r\n"}}},
      {"tally file with a 10 MB line, /O3",
       [&](T& t) { t.WriteOwn("ZOTA3.DAT", "2: 7 ;" + ten_mb + "9 \r\n"); },
       {"/O3"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}, {"ZOTA3.DAT", "2: 7 ; 7 \r\n"}}},
      {"tally file with a 10 MB line, /C3",
       [&](T& t) { t.WriteOwn("ZOTA3.DAT", "2: 7 ;" + ten_mb + "9 \r\n"); },
       {"/C3"},
       0,
       "DONE!",
       none},
      {"tally line of conference 70000, /C3",
       [](T& t) { t.WriteOwn("ZOTA1.DAT", "70000: 1 ; 5 \r\n"); },
       {"/C3"},
       255,
       "Overflow: {caller}\\ZOTA1.DAT",
       none},
      {"tally file whose total leaves 32 bits, /C3",
       [](T& t) { t.WriteOwn("ZOTA1.DAT", "1: 0 ; 2147483647 \r\n2: 0 ; 1 \r\n"); },
       {"/C3"},
       255,
       "Overflow: {caller}\\ZOTA1.DAT",
       none},
      {"tally line of conference 70000, /R",
       [](T& t) { t.WriteOwn("ZOTA1.DAT", "70000: 1 ; 5 \r\n"); },
       {"/R"},
       0,
       "Completed!",
       {{"ZOTA1.DAT", "70000: 5 ; 5 \r\n"},
        {"ZOTA2.DAT", "1: 18 ; 18 \r\n"},
        {"ZOTADATE", kAnyContent}}},
      {"tally line of conference 70000, /ALL",
       [](T& t) { t.WriteOwn("ZOTA1.DAT", "70000: 1 ; 5 \r\n"); },
       {"/ALL"},
       0,
       "ALL DONE!",
       {{"ZOTA1.DAT", "70000: 1 ; 0 \r\n"}, {"ZOTA2.DAT", "1: 15 ; 20 \r\n"}}},
      {"tally line of conference 70000, /O",
       [](T& t) { t.WriteOwn("ZOTA1.DAT", "70000: 1 ; 5 \r\n"); },
       {"/O"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}, {"ZOTA1.DAT", "1: 10 ; 10 \r\n2: 5 ; 5 \r\n"}}},
      {"a directory named like a tally file, /R",
       [](T& t) { t.MakeDirectoryAt(t.caller_dir_ + "/ZOTA1.DAT"); },
       {"/R"},
       0,
       "Completed!",
       {{"ZOTA2.DAT", "1: 18 ; 18 \r\n"}, {"ZOTADATE", kAnyContent}}},

      // Host files
      {"SFMCONF.DAT truncated mid-record, /O",
       [](T& t) { t.Truncate(t.board_.conference_dir() + "/SFMCONF.DAT", 200); },
       {"/O"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}, {"ZOTA1.DAT", "1: 8 ; 10 \r\n"}}},
      {"SFMCONF.DAT truncated mid-record, /S",
       [](T& t) {
         // The cut leaves conference 1 countable and conference 2 not. Users 1 and 2 get 10 and 20
         // from conference 1; user 3 has read only in conference 2 and so gets no tally file.
         t.RemoveTallies();
         t.Truncate(t.board_.conference_dir() + "/SFMCONF.DAT", 200);
       },
       {"/S"},
       0,
       "DONE!",
       {{"ZOTA1.DAT", "1: 10 ; 10 \r\n"},
        {"ZOTA2.DAT", "1: 20 ; 20 \r\n"},
        {"ZOTADATE", kAnyContent}}},
      {"SFMSG01.LMR truncated mid-record, /O2",
       [](T& t) {
         // Each number takes four bytes, low byte first, so five bytes hold user 1's number and
         // one byte of user 2's. As 300 is 256 + 44, the byte left is 44, and the missing ones
         // count as zero. The usual 20 fits in one byte and would not show the cut.
         t.board_.SetLastRead(1, {10, 300, 0});
         t.Truncate(t.board_.LastReadPath(1), 5);
       },
       {"/O2"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}, {"ZOTA2.DAT", "1: 15 ; 44 \r\n"}}},
      {"SFMCONF.DAT zero-length, /O",
       [](T& t) { t.Truncate(t.board_.conference_dir() + "/SFMCONF.DAT", 0); },
       {"/O"},
       0,
       "DONE!",
       {{"ZOTA.WHO", kGone}}},
      {"SFMSG02.LMR zero-length, /ALL",
       [](T& t) { t.Truncate(t.board_.LastReadPath(2), 0); },
       {"/ALL"},
       0,
       "ALL DONE!",
       {{"ZOTA1.DAT", "1: 8 ; 10 \r\n2: 5 ; 0 \r\n"},
        {"ZOTA2.DAT", "1: 15 ; 20 \r\n"},
        {"ZOTA3.DAT", "2: 7 ; 0 \r\n"}}},
      {"SFUSERS.DAT zero-length, /C3",
       [](T& t) { t.Truncate(t.board_.user_dir() + "/SFUSERS.DAT", 0); },
       {"/C3"},
       0,
       "DONE!",
       none},
      {"SFMCONF.DAT a directory, /O",
       [](T& t) { t.MakeDirectoryAt(t.board_.conference_dir() + "/SFMCONF.DAT"); },
       {"/O"},
       255,
       "Path/File access error: {conf}\\SFMCONF.DAT",
       {{"ZOTA.WHO", kGone}}},
      {"SFMSG01.LMR a directory, /O",
       [](T& t) { t.MakeDirectoryAt(t.board_.LastReadPath(1)); },
       {"/O"},
       0,
       "Updating.!",
       {{"ZOTA.WHO", kGone}, {"ZOTA.ERR", ErrorLog(1, "\\SFMSG01.LMR", 75)}}},
      {"SFMSG01.LMR a directory, /ALL",
       [](T& t) { t.MakeDirectoryAt(t.board_.LastReadPath(1)); },
       {"/ALL"},
       255,
       "Path/File access error: {lmr}\\SFMSG01.LMR",
       none},
      {"SFMSG01.LMR a directory, /S",
       [](T& t) {
         // Even on a new board a directory in the file's place stops /S, where a last-read file
         // that is simply absent does not.
         t.RemoveTallies();
         t.MakeDirectoryAt(t.board_.LastReadPath(1));
       },
       {"/S"},
       255,
       "Path/File access error: {lmr}\\SFMSG01.LMR",
       none},
  };
  // A file's mode takes the right to read away on Linux; Windows has no such mode.
  const std::vector<DamagedCase> unreadable = {
      {"ZOTA.CFG unreadable",
       [](T& t) { TakeAwayEveryPermission(t.caller_dir_ + "/ZOTA.CFG"); },
       {"/R"},
       255,
       "Permission denied: {caller}\\ZOTA.CFG",
       none},
      {"ZOTA.WHO unreadable",
       [](T& t) { TakeAwayEveryPermission(t.caller_dir_ + "/ZOTA.WHO"); },
       {"/O"},
       0,
       "User data not found!",
       none},
      {"tally file unreadable, /C3",
       [](T& t) { TakeAwayEveryPermission(t.caller_dir_ + "/ZOTA1.DAT"); },
       {"/C3"},
       255,
       "Permission denied: {caller}\\ZOTA1.DAT",
       none},
      {"tally file unreadable, /R",
       [](T& t) { TakeAwayEveryPermission(t.caller_dir_ + "/ZOTA1.DAT"); },
       {"/R"},
       255,
       "Permission denied: {caller}\\ZOTA1.DAT",
       none},
      {"tally file unreadable, /O",
       [](T& t) { TakeAwayEveryPermission(t.caller_dir_ + "/ZOTA1.DAT"); },
       {"/O"},
       255,
       "Permission denied: {caller}\\ZOTA1.DAT",
       {{"ZOTA.WHO", kGone}}},
      {"SFMSG01.LMR unreadable, /O",
       [](T& t) { TakeAwayEveryPermission(t.board_.LastReadPath(1)); },
       {"/O"},
       0,
       "Updating.!",
       {{"ZOTA.WHO", kGone}, {"ZOTA.ERR", ErrorLog(1, "\\SFMSG01.LMR", 70)}}},
      {"SFWHOSON.DAT unreadable, /I",
       [](T& t) {
         // The board starts without SFWHOSON.DAT, so it is made first; otherwise the run would
         // report a missing file and not a refused one.
         t.board_.SetWhoIsOn(1);
         TakeAwayEveryPermission(t.board_.user_dir() + "/SFWHOSON.DAT");
       },
       {"/I"},
       255,
       "Permission denied: {users}\\SFWHOSON.DAT",
       none},
  };

  if (!kOnWindows) cases.insert(cases.end(), unreadable.begin(), unreadable.end());

  const ProgramForNobody zota(ZOTA_BINARY);
  // Every case runs through `zota`, so without a path the whole test is skipped, including the
  // cases that do not depend on permissions.
  if (zota.path().empty()) GTEST_SKIP() << zota.why_not();
  for (const DamagedCase& c : cases) {
    // A failed expectation does not stop the loop, and this puts the case's name on each failure.
    SCOPED_TRACE(c.what);
    // Each case starts from the same board and store.
    DamagedBoard fresh;
    // Must come before the snapshots, or the damage would be counted as something the run did.
    c.damage(fresh);
    const std::map<std::string, std::string> before = Snapshot(fresh.caller_dir_);
    const std::map<std::string, std::string> board_before = Snapshot(fresh.temp_.path() + "/board");

    const BinaryResult run = fresh.Run(zota, c.arguments, c.input);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.out;
    // The text has to occur somewhere in the output, not make up all of it. The failure message
    // shows only the first 2000 bytes.
    EXPECT_NE(run.out.find(fresh.Expand(c.output)), std::string::npos)
        << "wanted: " << fresh.Expand(c.output) << "\noutput:\n"
        << run.out.substr(0, 2000);

    // Starting from the snapshot makes every file that a case does not list an expectation too: it
    // must still be there with the same content.
    std::map<std::string, std::string> expected = before;
    for (const auto& [name, content] : c.changed) {
      if (content == kGone) {
        expected.erase(name);
      } else {
        expected[name] = content;
      }
    }
    std::map<std::string, std::string> after = Snapshot(fresh.caller_dir_);
    // The run lock's file stays once made; it holds nothing.
    if (after.count(kRunLockFile) != 0 && before.count(kRunLockFile) == 0) {
      // Taken out of `after` once checked, since the last loop would otherwise report it as a file
      // left by the run.
      EXPECT_EQ(after[kRunLockFile], "");
      after.erase(kRunLockFile);
    }
    for (const auto& [name, content] : c.changed) {
      // The count check matters: operator[] would create the entry, and a file the run failed to
      // write would then pass as present. Only the content is waived, not the file's existence.
      if (content == kAnyContent && after.count(name) != 0) after[name] = kAnyContent;
    }
    if (after.count("ZOTA.ERR") != 0) after["ZOTA.ERR"] = WithoutDate(after["ZOTA.ERR"]);
    // This pass finds files that are missing or differ, and the next one finds files nobody
    // expected; neither would notice the other's failures.
    for (const auto& [name, content] : expected) {
      if (after.count(name) == 0) {
        ADD_FAILURE() << name << " is missing after the run";
      } else if (after[name] != content) {
        // Tally files in some cases hold 10 MB, so both contents are cut to 200 bytes in the
        // message.
        ADD_FAILURE() << name << " holds " << after[name].substr(0, 200) << " and not "
                      << content.substr(0, 200);
      }
    }
    for (const auto& [name, content] : after) {
      if (expected.count(name) == 0) ADD_FAILURE() << name << " was left by the run";
    }
    // Compared as a plain truth value, because EXPECT_EQ would print both snapshots on a failure.
    EXPECT_TRUE(Snapshot(fresh.temp_.path() + "/board") == board_before) << "a host file changed";
  }
}

}  // namespace
}  // namespace zota
