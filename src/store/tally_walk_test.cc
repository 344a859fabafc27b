/*
 * Runs the tally walk's helpers on real files in the fixture's caller directory: each test writes
 * tallies under chosen names, calls a listing, restoring or reading function, then checks which
 * names and contents stand there. The two tests built on a table of cases use one directory for
 * all their cases, so each case first clears what the one before left. ZOTA.CFG is expected beside
 * the tallies wherever the whole directory is compared.
 */
#include "store/tally_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "testing/failure_matchers.h"
#include "testing/linux_only.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

using TallyWalkTest = ZotaFixture;

// Order by number differs from order by text here: as text, ZOTA10.DAT would come before
// ZOTA2.DAT. The other names check that only ZOTA, a number and .DAT make a listed tally.
TEST_F(TallyWalkTest, ListsTallyFilesByUserNumber) {
  for (const char* name : {"ZOTA10.DAT", "ZOTA2.DAT", "ZOTA12345.DAT", "ZOTA1.TMP", "ZOTA5.WRK",
                           "ZOTA.WHO", "ZOTADATE", "ZOTA.ERR"}) {
    WriteOwn(name, "1: 5 ; 9 \r\n");
  }
  EXPECT_EQ(ListTallyFiles(context_),
            (std::vector<std::string>{"ZOTA2.DAT", "ZOTA10.DAT", "ZOTA12345.DAT"}));
}

TEST_F(TallyWalkTest, RestoresSetAsideTallies) {
  WriteOwn("ZOTA3.TMP", "3\r\n");
  WriteOwn("ZOTA12345.TMP", "12345\r\n");
  WriteOwn("ZOTA7.DAT", "7\r\n");
  WriteOwn("ZOTA8.WRK", "8\r\n");

  RestoreSetAsideTallies(context_);

  // These names are compared in character order, so 12345 stands before 3. ZOTA8.WRK stays because
  // restoring handles only set-aside tallies; working files are removed by
  // RemoveStaleWorkingFiles, which is not called here.
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA12345.DAT", "ZOTA3.DAT",
                                                      "ZOTA7.DAT", "ZOTA8.WRK"}));
  EXPECT_EQ(ReadOwn("ZOTA3.DAT"), "3\r\n");
  EXPECT_EQ(ReadOwn("ZOTA12345.DAT"), "12345\r\n");
  EXPECT_EQ(ReadOwn("ZOTA7.DAT"), "7\r\n");
}

// A .TMP beside its .DAT is left by a walk stopped between putting it in place and deleting the
// .DAT; the restoring takes it back by the walks' own rule, in any spelling of either name, and
// leaves the user one tally file.
TEST_F(TallyWalkTest, RestoringTakesASetAsideTallyBesideItsTallyBackByTheWalksRule) {
  const std::string newer = "1: 3 ; 4 \r\n";
  const std::string older = "1: 1 ; 2 \r\n";
  static const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    // The tally names expected besides ZOTA.CFG; the first is the one whose content is checked.
    std::vector<std::string> after;
    std::string content;  // of the one tally file after
  } cases[] = {
      {"alone", {{"ZOTA4.TMP", newer}}, {"ZOTA4.DAT"}, newer},
      {"alone, in small letters", {{"zota4.tmp", newer}}, {"ZOTA4.DAT"}, newer},
      {"equal to its .DAT", {{"ZOTA4.TMP", older}, {"ZOTA4.DAT", older}}, {"ZOTA4.DAT"}, older},
      {"as many lines: the newer",
       {{"ZOTA4.TMP", newer}, {"ZOTA4.DAT", older}},
       {"ZOTA4.DAT"},
       newer},
      {"empty: the lesser copy", {{"ZOTA4.TMP", ""}, {"ZOTA4.DAT", older}}, {"ZOTA4.DAT"}, older},
      {"beside a .DAT spelled otherwise",
       {{"ZOTA4.TMP", newer}, {"Zota4.Dat", older}},
       {"Zota4.Dat"},
       newer},
  };
  for (const auto& c : cases) {
    // A tally left by the case before would stand beside this case's .TMP and turn a plain rename
    // into a choice between two copies.
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.CFG") std::filesystem::remove(caller_dir_ + "/" + name);
    }
    for (const auto& [name, content] : c.files) WriteOwn(name, content);
    RestoreSetAsideTallies(context_);
    // ZOTA.CFG sorts ahead of every tally name in the table: "." comes before the digits, and a
    // capital O before the small one of Zota4.Dat.
    std::vector<std::string> after = {"ZOTA.CFG"};
    after.insert(after.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(OwnFileNames(), after) << c.what;
    EXPECT_EQ(ReadOwn(c.after.front()), c.content) << c.what;
  }
}

TEST_F(TallyWalkTest, ListsEachTallyUnderTheSpellingItStandsUnder) {
  for (const char* name : {"Zota3.Dat", "zota10.dat", "ZOTA2.DAT", "zota5.dat"}) {
    WriteOwn(name, "1: 5 ; 9 \r\n");
  }
  // With one spelling for each number, the listing that drops twins and the one that keeps them
  // must agree, and there is nothing to refuse.
  const std::vector<std::string> found = {"ZOTA2.DAT", "Zota3.Dat", "zota5.dat", "zota10.dat"};
  EXPECT_EQ(ListTallyFiles(context_), found);
  EXPECT_EQ(ListTallyStore(context_).tallies, found);
  EXPECT_NO_THROW(RefuseCaseTwins(context_, found));

  ZOTA_LINUX_ONLY("two spellings of one name cannot both exist on a case-insensitive file system");
  for (const char* name : {"zota2.dat", "Zota2.Dat", "Zota5.Dat"}) WriteOwn(name, "1: 5 ; 9 \r\n");
  // Of two spellings of one name, the one a lookup finds: in capitals, else in small letters.
  EXPECT_EQ(ListTallyFiles(context_), found);
  // This listing keeps every spelling, twins side by side, so the refusal names the first pair it
  // meets, although user 2 has a third spelling and user 5 has twins too.
  TallyListing listing = ListTallyStore(context_);
  EXPECT_EQ(listing.tallies,
            (std::vector<std::string>{"ZOTA2.DAT", "Zota2.Dat", "zota2.dat", "Zota3.Dat",
                                      "Zota5.Dat", "zota5.dat", "zota10.dat"}));
  EXPECT_THAT([&] { RefuseCaseTwins(context_, listing.tallies); },
              ThrowsFailure(kFileAlreadyExists, context_.OwnFile("ZOTA2.DAT") + " and " +
                                                    context_.OwnFile("Zota2.Dat")));
}

// A store of an older version, cut off by a power failure, can hold a .TMP that is empty or cut
// short beside a whole .DAT: it must not come back over it.
TEST_F(TallyWalkTest, ASetAsideTallyIsTakenBackUnlessItIsTheLesserCopy) {
  const std::string one = "1: 3 ; 4 \r\n";
  const std::string two = "1: 1 ; 2 \r\n2: 5 ; 6 \r\n";
  static const struct {
    const char* what;
    std::string set_aside;
    const char* tally;  // nullptr: none
    // Follows from counting line ends: the torn case has one against two in its .DAT, since "2: 7"
    // has no line end, and so loses.
    bool set_aside_wins;
  } cases[] = {
      {"alone", one, nullptr, true},
      {"as many lines: the newer", one, "1: 1 ; 2 \r\n", true},
      {"more lines (beside a .DAT cut short)", "1: 3 ; 4 \r\n2: 7 ; 8 \r\n", "1: 1 ; 2 \r\n", true},
      {"empty", "", "1: 1 ; 2 \r\n", false},
      {"a line short", one, two.c_str(), false},
      {"torn in its last line", one + "2: 7", two.c_str(), false},
      {"empty and alone: all there is", "", nullptr, true},
      {"both empty", "", "", true},
  };
  for (const auto& c : cases) {
    // The .DAT that the last case ended with must go, or the cases without one would be compared
    // with it.
    std::filesystem::remove(caller_dir_ + "/ZOTA5.DAT");
    WriteOwn("ZOTA5.TMP", c.set_aside);
    if (c.tally != nullptr) WriteOwn("ZOTA5.DAT", c.tally);
    // A missing .DAT is passed as empty text, which any set-aside tally beats, even an empty one.
    EXPECT_EQ(SetAsideTallyWins(c.set_aside, c.tally == nullptr ? "" : c.tally),
              c.set_aside_wins || c.tally == nullptr)
        << c.what;
    // The same listing is passed in and made anew by the call, so its empty set_aside also shows
    // that it was refreshed.
    TallyListing listing = ListTallyStore(context_);
    PutSetAsideTalliesBack(context_, listing);
    EXPECT_TRUE(listing.set_aside.empty()) << c.what;
    EXPECT_EQ(ReadOwn("ZOTA5.DAT"), c.set_aside_wins ? c.set_aside : std::string(c.tally))
        << c.what;
    EXPECT_FALSE(OwnExists("ZOTA5.TMP")) << c.what;
  }
}

TEST_F(TallyWalkTest, ATallyGoneSinceTheListingIsNone) {
  WriteOwn("ZOTA2.DAT", "1: 5 ; 9 \r\n");
  // A directory under a tally's name makes the read fail with a code other than kFileNotFound, the
  // only one turned into nullopt.
  std::filesystem::create_directory(caller_dir_ + "/ZOTA3.DAT");
  std::string buffer;
  ASSERT_EQ(ReadListedTally(context_, "ZOTA2.DAT", buffer), 11U);
  EXPECT_EQ(buffer.substr(0, 11), "1: 5 ; 9 \r\n");
  EXPECT_EQ(ReadListedTally(context_, "ZOTA7.DAT", buffer), std::nullopt);
  EXPECT_THAT([&] { ReadListedTally(context_, "ZOTA3.DAT", buffer); },
              ThrowsFailure(kPathFileAccessError))
      << "a directory in a tally's place is no missing tally";
}

}  // namespace
}  // namespace zota
