#include "store/tally_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "testing/failure_matchers.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

using TallyWalkTest = ZotaFixture;

TEST_F(TallyWalkTest, ListsTallyFilesByUserNumber) {
  for (const char* name : {"ZOTA10.DAT", "ZOTA2.DAT", "ZOTA12345.DAT", "ZOTA1.TMP", "ZOTA5.WRK",
                           "ZOTA.WHO", "ZOTADATE", "ZOTA.ERR"}) {
    WriteOwn(name, "1: 5 ; 9 \r\n");
  }
  EXPECT_EQ(ListTallyFiles(context_),
            (std::vector<std::string>{"ZOTA2.DAT", "ZOTA10.DAT", "ZOTA12345.DAT"}));
}

TEST_F(TallyWalkTest, RestoresLeftoverTemporaryNames) {
  WriteOwn("ZOTA3.TMP", "3\r\n");
  WriteOwn("ZOTA12345.TMP", "12345\r\n");
  WriteOwn("ZOTA7.DAT", "7\r\n");
  WriteOwn("ZOTA8.WRK", "8\r\n");

  RestoreTemporaryNames(context_);

  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA12345.DAT", "ZOTA3.DAT",
                                                      "ZOTA7.DAT", "ZOTA8.WRK"}));
  EXPECT_EQ(ReadOwn("ZOTA3.DAT"), "3\r\n");
  EXPECT_EQ(ReadOwn("ZOTA12345.DAT"), "12345\r\n");
  EXPECT_EQ(ReadOwn("ZOTA7.DAT"), "7\r\n");
}

TEST_F(TallyWalkTest, NeverRestoresOverAnExistingTallyFile) {
  WriteOwn("ZOTA4.TMP", "old\r\n");
  WriteOwn("ZOTA4.DAT", "new\r\n");
  EXPECT_THAT([&] { RestoreTemporaryNames(context_); }, ThrowsFailure(kFileAlreadyExists));
  EXPECT_EQ(ReadOwn("ZOTA4.TMP"), "old\r\n");
  EXPECT_EQ(ReadOwn("ZOTA4.DAT"), "new\r\n");
}

TEST_F(TallyWalkTest, ATallyGoneSinceTheListingIsNone) {
  WriteOwn("ZOTA2.DAT", "1: 5 ; 9 \r\n");
  std::filesystem::create_directory(caller_dir_ + "/ZOTA3.DAT");
  EXPECT_EQ(ReadListedTally(context_, "ZOTA2.DAT"), "1: 5 ; 9 \r\n");
  EXPECT_EQ(ReadListedTally(context_, "ZOTA7.DAT"), std::nullopt);
  EXPECT_THAT([&] { ReadListedTally(context_, "ZOTA3.DAT"); }, ThrowsFailure(kPathFileAccessError))
      << "a directory in a tally's place is no missing tally";
}

}  // namespace
}  // namespace zota
