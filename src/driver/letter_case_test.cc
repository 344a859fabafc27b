// Tally files in other letter cases than ZOTA gives them (Zota3.Dat, as a board's tools or an
// emulator may leave them), and one tally under two spellings, through every run that meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "driver/program.h"
#include "testing/counting_file_system.h"
#include "testing/linux_only.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// User 3 read 10 messages in conference 1 since the period began.
const std::string kOld = "1: 3352 ; 3352 \r\n2: 4836 ; 4836 \r\n";
const std::string kUpdated = "1: 3352 ; 3362 \r\n2: 4836 ; 4836 \r\n";
const std::string kStarted = "1: 3362 ; 3362 \r\n2: 4836 ; 4836 \r\n";
// Set aside by a walk: whole, as many lines as the tally, so taken as the newer.
const std::string kSetAside = "1: 3340 ; 3350 \r\n2: 4836 ; 4836 \r\n";
const std::string kSetAsideUpdated = "1: 3340 ; 3362 \r\n2: 4836 ; 4836 \r\n";
const std::string kDate = " 35050 \r\n";
// ZOTADATE for the fixture's clock.
const std::string kNewDate = " 35054.5454861111 \r\n";

class LetterCaseTest : public ZotaFixture {
 protected:
  LetterCaseTest() {
    board_.SetConferences({"General", "Files"});
    board_.SetUsers({"Ann", "Bob", "Cy"});
    board_.SetLastRead(1, {0, 0, 3362});
    board_.SetLastRead(2, {0, 0, 4836});
    context_.error_stream = &errors_;
  }

  // The store made anew: `files` and ZOTA.CFG.
  void MakeStore(const Files& files) {
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.CFG") fs::remove(caller_dir_ + "/" + name);
    }
    for (const auto& [name, content] : files) WriteOwn(name, content);
  }
  // The caller directory's files but ZOTA.CFG (and the run lock), with their bytes.
  Files Store() const {
    Files files;
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.CFG") files[name] = ReadOwn(name);
    }
    return files;
  }
  int RunWithKeys(const std::string& command, const std::string& keys) {
    screen_ = Screen();
    keyboard_ = ScriptedKeyboard(keys);
    errors_ = RecordedErrorStream();
    return Run(command);
  }
  // The report file's content, which is then removed.
  std::string TakeReport() {
    std::string report = NativeFileExists(report_path_) ? ReadNativeFile(report_path_) : "";
    fs::remove(report_path_);
    return report;
  }

  RecordedErrorStream errors_;
};

TEST_F(LetterCaseTest, ATallyInAnotherLetterCaseIsTheUsersTallyInEveryRun) {
  static const struct {
    const char* what;
    const char* command;
    const char* keys;
    Files before;
    Files after;
  } cases[] = {
      // The log-off replaces the tally under the name it has.
      {"log-off", "/O3", "", {{"Zota3.Dat", kOld}}, {{"Zota3.Dat", kUpdated}}},
      {"log-off, small letters", "/O3", "", {{"zota3.dat", kOld}}, {{"zota3.dat", kUpdated}}},
      {"log-off, set aside beside it",
       "/O3",
       "",
       {{"Zota3.Dat", kOld}, {"ZOTA3.TMP", kSetAside}},
       {{"Zota3.Dat", kSetAsideUpdated}}},
      {"log-off, set aside alone",
       "/O3",
       "",
       {{"zota3.tmp", kSetAside}},
       {{"ZOTA3.DAT", kSetAsideUpdated}}},
      // Setup answered y replaces or deletes every old tally, whatever its spelling.
      {"setup",
       "/S",
       "y\r",
       {{"Zota3.Dat", kOld}, {"zota2.dat", "1: 1 ; 1 \r\n"}, {"Zota1.Tmp", "2: 1 ; 1 \r\n"}},
       {{"Zota3.Dat", kStarted}}},
      // The walks give the new tally its name in capitals.
      {"all callers", "/ALL", "", {{"Zota3.Dat", kOld}}, {{"ZOTA3.DAT", kUpdated}}},
      {"reset", "/R", "", {{"Zota3.Dat", kUpdated}}, {{"ZOTA3.DAT", kStarted}}},
      {"reset after a stopped walk",
       "/R",
       "",
       {{"Zota3.Dat", kOld}, {"ZOTA3.TMP", kUpdated}},
       {{"ZOTA3.DAT", kStarted}}},
      {"statistics", "/C3", "", {{"Zota3.Dat", kUpdated}}, {{"Zota3.Dat", kUpdated}}},
  };
  for (const auto& c : cases) {
    Files before = c.before;
    before["ZOTADATE"] = kDate;
    MakeStore(before);
    EXPECT_EQ(RunWithKeys(c.command, c.keys), 0) << c.what << ": " << Row(3);
    Files after = c.after;
    const bool dated = std::string(c.command) == "/S" || std::string(c.command) == "/R";
    after["ZOTADATE"] = dated ? kNewDate : kDate;
    EXPECT_EQ(Store(), after) << c.what;
    EXPECT_EQ(errors_.lines(), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(LetterCaseTest, TheStatisticsCountATallyInAnySpellingAsUnderItsOwnName) {
  const Files others = {{"ZOTA1.DAT", "1: 1 ; 5 \r\n"}, {"ZOTADATE", kDate}};
  auto report_of = [&](const Files& tallies) {
    Files store = others;
    store.insert(tallies.begin(), tallies.end());
    MakeStore(store);
    EXPECT_EQ(RunWithKeys("/C3", ""), 0);
    return TakeReport();
  };
  const std::string expected = report_of({{"ZOTA3.DAT", kUpdated}});
  ASSERT_NE(expected.find("Cy"), std::string::npos) << expected;
  EXPECT_EQ(report_of({{"Zota3.Dat", kUpdated}}), expected);
  EXPECT_EQ(report_of({{"zota3.dat", kUpdated}}), expected);
  // Under two spellings the reports count the one a lookup of the name finds, once. (Windows
  // has no such twins: its file system takes both spellings as one name.)
  if (kOnWindows) return;
  EXPECT_EQ(report_of({{"ZOTA3.DAT", kUpdated}, {"zota3.dat", kOld}}), expected);
  EXPECT_EQ(report_of({{"Zota3.Dat", kOld}, {"zota3.dat", kUpdated}}), expected);
}

TEST_F(LetterCaseTest, EveryWalkRefusesATallyUnderTwoSpellingsBeforeItChangesAnything) {
  ZOTA_LINUX_ONLY("a case-insensitive file system holds no two spellings of one name");
  static const struct {
    Files store;
    const char* first;
    const char* second;
  } stores[] = {
      {{{"ZOTA2.DAT", "1: 1 ; 2 \r\n"}, {"zota2.dat", "1: 1 ; 9 \r\n"}}, "ZOTA2.DAT", "zota2.dat"},
      {{{"Zota2.Dat", "1: 1 ; 2 \r\n"}, {"zota2.DAT", "1: 1 ; 9 \r\n"}}, "Zota2.Dat", "zota2.DAT"},
      {{{"ZOTA2.TMP", "1: 1 ; 2 \r\n"}, {"zota2.tmp", "1: 1 ; 9 \r\n"}}, "ZOTA2.TMP", "zota2.tmp"},
  };
  for (const auto& s : stores) {
    Files store = s.store;
    store["ZOTA3.DAT"] = kUpdated;
    store["ZOTA4.TMP"] = "1: 4 ; 4 \r\n";
    store["ZOTA5.WRK"] = "1: 5";  // a killed run's working file, removed only by a walk that runs
    store["ZOTADATE"] = kDate;
    const std::string failure =
        "File already exists: " + context_.OwnFile(s.first) + " and " + context_.OwnFile(s.second);
    for (const char* command : {"/S", "/R", "/ALL"}) {
      MakeStore(store);
      for (int run = 1; run <= 2; ++run) {
        EXPECT_EQ(RunWithKeys(command, "y\r"), 255) << command << " " << s.first;
        EXPECT_EQ(errors_.lines(), std::vector<std::string>{failure}) << command;
        EXPECT_EQ(Store(), store) << command << " " << s.first << ", run " << run;
      }
    }
  }
}

// A log-off of a board with thousands of tally files must not list the caller directory but
// where a tally is in none of the spellings ZOTA and DOS tools give it, and then once; and every
// call names the tally as it stands, so that no lookup lists the directory either. On Windows a
// lookup finds the tally in any spelling, so no listing is needed for one.
TEST_F(LetterCaseTest, ALogOffListsTheCallerDirectoryOnceAtMost) {
  static const struct {
    const char* tally;  // nullptr: none
    int listings;
  } cases[] = {{"ZOTA3.DAT", 0}, {"zota3.dat", 0}, {"Zota3.Dat", kOnWindows ? 0 : 1}, {nullptr, 1}};
  for (const auto& c : cases) {
    const std::string name = c.tally == nullptr ? "" : c.tally;
    MakeStore(c.tally == nullptr ? Files{} : Files{{name, kOld}});
    CountingFileSystem counting(files_);
    RunContext context{counting, screen_, keyboard_, clock_, threads_, caller_dir_};
    EXPECT_EQ(RunProgram(context, "/O3"), 0) << name;
    int listings = 0;
    for (const std::string& call : counting.log()) {
      if (call.starts_with("List")) ++listings;
      if (!kOnWindows && name == "Zota3.Dat" && call.find("ZOTA3.DAT") != std::string::npos) {
        EXPECT_TRUE(call.starts_with("FileExistsInCommonCase") || call.starts_with("List"))
            << name << ": " << call;
      }
    }
    EXPECT_EQ(listings, c.listings) << name;
    const Files expected = name.empty() ? Files{{"ZOTA3.DAT", kStarted}} : Files{{name, kUpdated}};
    EXPECT_EQ(Store(), expected) << name;
  }
}

// Reading, replacing or deleting a tally by its name as listed costs one look at the name; by
// another spelling it would cost a listing of the directory per file.
TEST_F(LetterCaseTest, TheWalksNameEveryTallyAsItStands) {
  Files store = {{"ZOTADATE", kDate}};
  for (int user = 1; user <= 3; ++user) {
    store["Zota" + std::to_string(user) + ".Dat"] = "1: 3352 ; 3352 \r\n";
  }
  for (const char* command : {"/C3", "/ALL", "/R", "/S"}) {
    MakeStore(store);
    CountingFileSystem counting(files_);
    RunContext context{counting, screen_, keyboard_, clock_, threads_, caller_dir_};
    keyboard_ = ScriptedKeyboard("y\r");
    EXPECT_EQ(RunProgram(context, command), 0) << command;
    int listings = 0;
    for (const std::string& call : counting.log()) {
      if (call.starts_with("List")) ++listings;
      for (const char* step : {"ReadOwnFile ", "Delete ", "Replace "}) {
        if (call.starts_with(step)) {
          EXPECT_EQ(call.find("ZOTA1.DAT"), std::string::npos) << command << ": " << call;
        }
      }
    }
    EXPECT_LE(listings, 4) << command;
  }
}

}  // namespace
}  // namespace zota
