#include "store/own_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/failure.h"
#include "testing/error_log_entry.h"
#include "testing/failure_matchers.h"
#include "testing/memory_fixture.h"
#include "textio/date_number.h"

namespace zota {
namespace {

using OwnFilesTest = MemoryFixture;

TEST_F(OwnFilesTest, WritesTheResetDateAfresh) {
  WriteOwn("ZOTADATE", " 30000.123456789 \r\n 1 \r\n");
  clock_.Set(LocalTime{1995, 12, 21, 13, 5, 7});
  WriteResetDate(context_);
  EXPECT_EQ(ReadOwn("ZOTADATE"), " 35054.5452199074 \r\n");
}

TEST_F(OwnFilesTest, ResetDateReadsBackAsTheSameDayAtTheLastSecond) {
  clock_.Set(LocalTime{1995, 12, 21, 23, 59, 59});
  WriteResetDate(context_);
  EXPECT_EQ(ReadOwn("ZOTADATE"), " 35054.9999884259 \r\n");
  double date = ReadResetDate(context_);
  EXPECT_EQ(std::floor(date), 35054);
  EXPECT_EQ(FormatDate(date, "dd mmm yy"), "21 Dec 95");
}

TEST_F(OwnFilesTest, ResetDateMissingOrEmpty) {
  EXPECT_THAT([&] { ReadResetDate(context_); }, ThrowsFailure(kFileNotFound));
  WriteOwn("ZOTADATE", "");
  EXPECT_THAT([&] { ReadResetDate(context_); }, ThrowsFailure(kInputPastEndOfFile));
}

TEST_F(OwnFilesTest, ErrorLogGetsFourLinesPerFailureAndOnlyGrows) {
  AppendErrorLog(context_, 12, "\\SFMSG03.LMR", 76);
  EXPECT_EQ(ReadOwn("ZOTA.ERR"), ErrorLogEntry("Dec 21,95", 12, "\\SFMSG03.LMR", 76));

  clock_.Set(LocalTime{2000, 1, 1, 0, 0, 0});
  AppendErrorLog(context_, 0, "\\SFMSG100.LMR", 63);
  EXPECT_EQ(ReadOwn("ZOTA.ERR"), ErrorLogEntry("Dec 21,95", 12, "\\SFMSG03.LMR", 76) +
                                     ErrorLogEntry("Jan 01,00", 0, "\\SFMSG100.LMR", 63));
}

}  // namespace
}  // namespace zota
