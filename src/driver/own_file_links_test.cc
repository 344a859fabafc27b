// Symbolic links in place of ZOTA's own files, given to the built program as whoever can write
// the caller directory could place them, pointing at a file elsewhere or at nothing yet. Every
// run that would read or write such a file ends with the failure report naming the link, which
// stays as it was, as does what it names; with the link removed (and the file it stood for put
// back) the same run does its work.
// A working file is the one exception: a link in its place is removed by its name.
// Hard links to ZOTA's own files (a backup made with `cp -al`) are neither refused nor written
// through.
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "stats/collection.h"
#include "testing/run_binary.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

const std::string kPrecious = "precious data\r\n";
const std::string kWho = " 2 \r\n";

// A small board and its store in a temporary directory: three users, two conferences, a tally
// file for each user, ZOTADATE, ZOTA.WHO naming user 2, who is also the caller on line, and the
// run lock's file. Beside them, outside the caller directory, a file of someone else's.
class LinkedStore {
 public:
  LinkedStore()
      : caller_dir_(temp_.MakeDirectory("node")),
        outside_dir_(temp_.MakeDirectory("outside")),
        board_(temp_.MakeDirectory("board/conf"), temp_.MakeDirectory("board/msgs"),
               temp_.MakeDirectory("board/users")) {
    WriteOwn("ZOTA.CFG", "My Board\r\n1\r\n" + temp_.path() + "/REPORT.TXT\r\n" +
                             board_.conference_dir() + "\r\n" + board_.last_read_dir() + "\r\n" +
                             board_.user_dir() + "\r\n");
    board_.SetConferences({"General", "Files"});
    board_.SetUsers({"Ann", "Bob", "Cy"});
    board_.SetLastRead(1, {10, 20, 0});
    board_.SetLastRead(2, {5, 0, 7});
    board_.SetWhoIsOn(1);
    WriteOwn("ZOTA1.DAT", "1: 8 ; 9 \r\n2: 5 ; 5 \r\n");
    WriteOwn("ZOTA2.DAT", "1: 15 ; 18 \r\n");
    WriteOwn("ZOTA3.DAT", "2: 7 ; 7 \r\n");
    WriteOwn("ZOTADATE", " 35054.5 \r\n");
    WriteOwn("ZOTA.WHO", kWho);
    WriteOwn("ZOTA.LCK", "");
    WriteNativeFile(Precious(), kPrecious);
  }

  void WriteOwn(const std::string& name, const std::string& content) const {
    WriteNativeFile(Own(name), content);
  }
  std::string Own(const std::string& name) const { return caller_dir_ + "/" + name; }
  std::string Precious() const { return outside_dir_ + "/precious"; }
  std::string Nothing() const { return outside_dir_ + "/nothing"; }

  // Puts a link named `name` in the caller directory, in place of what was there.
  void PlaceLink(const std::string& name, const std::string& target) const {
    fs::remove(Own(name));
    fs::create_symlink(target, Own(name));
  }

  // Runs the program in the caller directory as a batch step runs it, with "Y" on its input for
  // setup's question.
  BinaryResult Run(const std::string& zota_switch) const {
    BinaryRun run{ZOTA_BINARY, {zota_switch}, caller_dir_, "Y\n"};
    run.errors_into_output = true;
    return RunBinary(run);
  }

  BinaryResult RunReport(const std::vector<std::string>& arguments) const {
    BinaryRun run{ZOTA_REPORT_BINARY, arguments, caller_dir_};
    run.errors_into_output = true;
    return RunBinary(run);
  }

  // Gives every file of the caller directory a second name in `directory` (outside it), as
  // `cp -al` does; returns each name with its content.
  std::map<std::string, std::string> LinkInto(const std::string& directory) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(caller_dir_)) {
      const std::string name = entry.path().filename().string();
      fs::create_hard_link(entry.path(), directory + "/" + name);
      files[name] = ReadNativeFile(entry.path().string());
    }
    return files;
  }

  // The caller directory but for ZOTA.CFG: each file with its content, a link as what it names.
  // The days in ZOTADATE and ZOTA.ERR are those of the run and are left out.
  std::map<std::string, std::string> Store() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(caller_dir_)) {
      const std::string name = entry.path().filename().string();
      if (name == "ZOTA.CFG") continue;
      if (entry.is_symlink()) {
        files[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
      } else if (name == "ZOTADATE") {
        files[name] = "<date>";
      } else {
        files[name] = std::regex_replace(ReadNativeFile(entry.path().string()),
                                         std::regex("Date:[A-Z][a-z]{2} \\d\\d,\\d\\d"), "Date:");
      }
    }
    return files;
  }

  TempDir temp_;
  std::string caller_dir_;
  std::string outside_dir_;
  BoardFiles board_;
};

struct LinkCase {
  const char* file;         // the own file a link takes the place of
  const char* zota_switch;  // a run that reads or writes it
  // What the run needs besides, the same with and without the link.
  std::function<void(LinkedStore&)> prepare;
  // The refused run took ZOTA.WHO before it met the link, as a log-off takes it first.
  bool takes_who = false;
};

bool IsWorkingFile(const std::string& name) { return name.ends_with(".WRK"); }

// Windows makes symbolic links only for an account given the right to (and wine makes none).
bool SymbolicLinksCanBeMade() {
  const TempDir temp;
  std::error_code error;
  fs::create_symlink(temp.path() + "/target", temp.path() + "/link", error);
  return !error;
}

TEST(OwnFileLinksTest, NoRunWritesOrReadsThroughALinkInTheCallerDirectory) {
  if (!SymbolicLinksCanBeMade()) GTEST_SKIP() << "no symbolic link can be made here";
  const auto none = [](LinkedStore&) {};
  // User 2's tally left set aside by a killed walk.
  const auto set_aside = [](LinkedStore& s) { fs::rename(s.Own("ZOTA2.DAT"), s.Own("ZOTA2.TMP")); };
  const auto failing_conference = [](LinkedStore& s) {
    fs::remove(s.board_.LastReadPath(1));
    fs::create_directory(s.board_.LastReadPath(1));
  };
  const LinkCase cases[] = {
      {"ZOTA2.DAT", "/O", none, true},
      {"ZOTA2.DAT", "/O2", none, true},
      {"ZOTA2.DAT", "/S", none},
      {"ZOTA2.DAT", "/R", none},
      {"ZOTA2.DAT", "/ALL", none},
      {"ZOTA2.DAT", "/C3", none},
      {"ZOTA2.TMP", "/O", none, true},
      {"ZOTA2.TMP", "/O2", none, true},
      {"ZOTA2.TMP", "/S", none},
      {"ZOTA2.TMP", "/R", none},
      {"ZOTA2.TMP", "/ALL", none},
      {"ZOTA2.TMP", "/C3", none},
      {"ZOTA2.WRK", "/O", none},
      {"ZOTA2.WRK", "/O2", none},
      {"ZOTA2.WRK", "/O2", set_aside},
      {"ZOTA2.WRK", "/S", none},
      {"ZOTA2.WRK", "/R", none},
      {"ZOTA2.WRK", "/ALL", none},
      {"ZOTA.WHO", "/I", none},
      {"ZOTA.WHO", "/O", none},
      {"ZOTA.WHO", "/O2", none},
      {"ZOTADATE", "/S", none},
      {"ZOTADATE", "/R", none},
      {"ZOTADATE", "/C3", none},
      {"ZOTADATE.WRK", "/S", none},
      {"ZOTADATE.WRK", "/R", none},
      {"ZOTA.ERR", "/O", failing_conference, true},
      {"ZOTA.ERR", "/O2", failing_conference, true},
      {"ZOTA.LCK", "/O", none},
      {"ZOTA.LCK", "/O2", none},
      {"ZOTA.LCK", "/S", none},
      {"ZOTA.LCK", "/R", none},
      {"ZOTA.LCK", "/ALL", none},
      {"ZOTA.LCK", "/C3", set_aside},
  };

  for (const LinkCase& c : cases) {
    // What the run does without any link, to compare with.
    LinkedStore plain;
    c.prepare(plain);
    const BinaryResult plain_run = plain.Run(c.zota_switch);
    ASSERT_EQ(plain_run.exit_code, 0) << c.file << " " << c.zota_switch << "\n" << plain_run.out;
    const std::map<std::string, std::string> done = plain.Store();

    for (bool names_a_file : {true, false}) {
      const std::string where = std::string(c.zota_switch) + " with " + c.file + " a link to " +
                                (names_a_file ? "a file" : "nothing");
      SCOPED_TRACE(where);
      LinkedStore store;
      c.prepare(store);
      const std::string target = names_a_file ? store.Precious() : store.Nothing();
      const bool had_file = fs::exists(store.Own(c.file));
      const std::string original = had_file ? ReadNativeFile(store.Own(c.file)) : "";
      store.PlaceLink(c.file, target);
      std::map<std::string, std::string> expected = store.Store();
      if (c.takes_who) expected.erase("ZOTA.WHO");

      const BinaryResult run = store.Run(c.zota_switch);
      EXPECT_EQ(ReadNativeFile(store.Precious()), kPrecious);
      EXPECT_FALSE(fs::exists(store.Nothing()));
      if (IsWorkingFile(c.file)) {
        // Removed by its name, and the run does its work.
        EXPECT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(store.Store(), done);
        continue;
      }
      EXPECT_EQ(run.exit_code, 255) << run.out;
      const std::string failure = "Path/File access error: " + store.caller_dir_ + "\\" + c.file;
      EXPECT_NE(run.out.find(failure + "\nPress any key to return to system\n"), std::string::npos)
          << run.out;
      // The failure's line again at the end: standard error, as standard output is no terminal.
      EXPECT_TRUE(run.out.ends_with("system\n" + failure + "\n") ||
                  run.out.ends_with(std::string(kUnfinishedWalkNotice) + "\n" + failure + "\n"))
          << run.out;
      EXPECT_EQ(store.Store(), expected);

      // The link gives way to the file it stood for, and the log-off step gets its ZOTA.WHO back.
      fs::remove(store.Own(c.file));
      if (had_file) store.WriteOwn(c.file, original);
      if (c.takes_who) store.WriteOwn("ZOTA.WHO", kWho);
      const BinaryResult again = store.Run(c.zota_switch);
      EXPECT_EQ(again.exit_code, 0) << again.out;
      EXPECT_EQ(store.Store(), done);
    }
  }
}

// The report file, ZOTA.CFG and the board's files may be links: sysops place them so.
TEST(OwnFileLinksTest, TheReportFileTheConfigurationAndTheBoardsFilesAreFollowed) {
  if (!SymbolicLinksCanBeMade()) GTEST_SKIP() << "no symbolic link can be made here";
  LinkedStore linked;
  LinkedStore plain;
  for (LinkedStore* store : {&linked, &plain}) {
    ASSERT_EQ(store->Run("/O2").exit_code, 0);
    ASSERT_EQ(store->Run("/C3").exit_code, 0);
  }
  const std::string elsewhere = linked.temp_.MakeDirectory("elsewhere");
  const std::string report = linked.temp_.path() + "/REPORT.TXT";
  const std::string conferences = linked.board_.conference_dir() + "/SFMCONF.DAT";
  const std::string last_read = linked.board_.LastReadPath(1);
  const std::string configuration = linked.Own("ZOTA.CFG");
  for (const std::string& file : {report, conferences, last_read, configuration}) {
    const std::string moved = elsewhere + "/" + fs::path(file).filename().string();
    fs::rename(file, moved);
    fs::create_symlink(moved, file);
  }
  for (LinkedStore* store : {&linked, &plain}) {
    store->board_.SetPointer(1, 2, 25);
    EXPECT_EQ(store->Run("/O2").exit_code, 0);
    // zota-watch looks the last-read files up before it reads them.
    store->board_.SetPointer(1, 1, 30);
    BinaryRun watch{ZOTA_WATCH_BINARY, {"--once"}, store->caller_dir_};
    watch.errors_into_output = true;
    const BinaryResult watched = RunBinary(watch);
    EXPECT_EQ(watched.exit_code, 0) << watched.out;
    EXPECT_EQ(store->Run("/C3").exit_code, 0);
  }
  EXPECT_EQ(linked.Store(), plain.Store());
  EXPECT_EQ(ReadNativeFile(elsewhere + "/REPORT.TXT"),
            ReadNativeFile(plain.temp_.path() + "/REPORT.TXT"));
  EXPECT_TRUE(fs::is_symlink(report));
}

// Every file of the caller directory has a second name elsewhere, as after `cp -al`: every run
// does what it does without them, and each file under its other name keeps what it held. The
// store holds an error log and a working file of zota-report that a killed run left.
TEST(OwnFileLinksTest, NoRunRefusesOrWritesThroughAnotherNameOfItsFiles) {
  const auto none = [](LinkedStore&) {};
  const auto failing_conference = [](LinkedStore& s) {
    fs::remove(s.board_.LastReadPath(1));
    fs::create_directory(s.board_.LastReadPath(1));
  };
  const auto zota = [](const char* zota_switch) {
    return [=](const LinkedStore& s) { return s.Run(zota_switch); };
  };
  const auto report = [](const LinkedStore& s) { return s.RunReport({"--output", "BULL.TXT"}); };
  const auto user_3_on_line = [](LinkedStore& s) { s.board_.SetWhoIsOn(2); };
  const struct {
    const char* what;
    std::function<BinaryResult(const LinkedStore&)> run;
    std::function<void(LinkedStore&)> prepare;
  } cases[] = {
      {"/I", zota("/I"), user_3_on_line},
      {"/O", zota("/O"), none},
      {"/O2", zota("/O2"), none},
      {"/O2 logging a failed conference", zota("/O2"), failing_conference},
      {"/S", zota("/S"), none},
      {"/R", zota("/R"), none},
      {"/ALL", zota("/ALL"), none},
      {"/C3", zota("/C3"), none},
      {"zota-report --output", report, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto make = [&](LinkedStore& s) {
      s.WriteOwn("ZOTA.ERR",
                 "Date:\r\nUser number: 1 \r\nLMR File: 01.LMR\r\nError number: 75 \r\n");
      s.WriteOwn("BULL.TXT.WRK", "left by a killed report\r\n");
      c.prepare(s);
    };
    LinkedStore plain;
    make(plain);
    const BinaryResult plain_run = c.run(plain);
    ASSERT_EQ(plain_run.exit_code, 0) << plain_run.out;

    LinkedStore store;
    make(store);
    const std::string backup = store.temp_.MakeDirectory("backup");
    const std::map<std::string, std::string> before = store.LinkInto(backup);
    const BinaryResult run = c.run(store);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(store.Store(), plain.Store());
    for (const auto& [name, content] : before) {
      EXPECT_EQ(ReadNativeFile(backup + "/" + name), content) << name;
    }
  }
}

}  // namespace
}  // namespace zota
