/*
 * Checks the exact bytes written to ZOTADATE and ZOTA.ERR at set clock times, how a missing or
 * empty date file fails, and what a power cut can leave of both files. The last test records the
 * file calls of one append and one date write, then examines the disk states possible after each
 * recorded event.
 */
#include "store/own_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/failure.h"
#include "testing/counting_file_system.h"
#include "testing/error_log_entry.h"
#include "testing/failure_matchers.h"
#include "testing/power_cut_model.h"
#include "testing/zota_fixture.h"
#include "textio/date_number.h"

namespace zota {
namespace {

using OwnFilesTest = ZotaFixture;

TEST_F(OwnFilesTest, WritesTheResetDateAfresh) {
  // The old content is longer than the new and has a second line, so anything left of it would
  // show.
  WriteOwn("ZOTADATE", " 30000.123456789 \r\n 1 \r\n");
  clock_.Set(LocalTime{1995, 12, 21, 13, 5, 7});
  WriteResetDate(context_);
  // 13:05:07 is second 47107 of 86400, which gives the fraction .5452199074 after day 35054.
  EXPECT_EQ(ReadOwn("ZOTADATE"), " 35054.5452199074 \r\n");
}

TEST_F(OwnFilesTest, ResetDateReadsBackAsTheSameDayAtTheLastSecond) {
  clock_.Set(LocalTime{1995, 12, 21, 23, 59, 59});
  WriteResetDate(context_);
  // The last second is 86399 / 86400; a fraction rounded up to 1 would move the date to day 35055.
  EXPECT_EQ(ReadOwn("ZOTADATE"), " 35054.9999884259 \r\n");
  double date = ReadResetDate(context_);
  EXPECT_EQ(std::floor(date), 35054);
  EXPECT_EQ(FormatDate(date, "dd mmm yy"), "21 Dec 95");
}

TEST_F(OwnFilesTest, ResetDateMissingOrEmpty) {
  // Checked first, because the next step creates the file.
  EXPECT_THAT([&] { ReadResetDate(context_); }, ThrowsFailure(kFileNotFound));
  WriteOwn("ZOTADATE", "");
  EXPECT_THAT([&] { ReadResetDate(context_); }, ThrowsFailure(kInputPastEndOfFile));
}

TEST_F(OwnFilesTest, ErrorLogGetsFourLinesPerFailureAndOnlyGrows) {
  // The clock is not set here: the expected date relies on the fixture starting at 21 December
  // 1995.
  AppendErrorLog(context_, 12, "\\SFMSG03.LMR", 76);
  EXPECT_EQ(ReadOwn("ZOTA.ERR"), ErrorLogEntry("Dec 21,95", 12, "\\SFMSG03.LMR", 76));

  clock_.Set(LocalTime{2000, 1, 1, 0, 0, 0});
  AppendErrorLog(context_, 0, "\\SFMSG100.LMR", 63);
  EXPECT_EQ(ReadOwn("ZOTA.ERR"), ErrorLogEntry("Dec 21,95", 12, "\\SFMSG03.LMR", 76) +
                                     ErrorLogEntry("Jan 01,00", 0, "\\SFMSG100.LMR", 63));
}

// A power cut during an append costs at most that entry, whatever part of it reached the disk,
// and never an entry before it; ZOTADATE is old or new, never empty. For a new error log too.
TEST_F(OwnFilesTest, APowerCutCostsAtMostTheEntryOrTheDateBeingWritten) {
  const std::string entry =
      "Date:Dec 21,95\r\nUser number: 12 \r\nLMR File: \\SFMSG03.LMR\r\nError number: 76 \r\n";
  const std::string old_date = " 30000 \r\n";
  for (const std::string& old_log : {std::string("Date:Dec 20,95\r\n...\r\n"), std::string()}) {
    // The second round needs a directory without a log, and the first round leaves one.
    std::remove((caller_dir_ + "/ZOTA.ERR").c_str());
    if (!old_log.empty()) WriteOwn("ZOTA.ERR", old_log);
    WriteOwn("ZOTADATE", old_date);
    PowerCutModel model;
    // Watching starts once the old files are written, so they are the state a cut falls back to.
    model.Watch(caller_dir_);
    CountingFileSystem recording(files_);
    recording.RecordPowerCuts(model);
    RunContext context{recording, screen_, keyboard_, clock_, threads_, caller_dir_};
    AppendErrorLog(context, 12, "\\SFMSG03.LMR", 76);
    WriteResetDate(context);
    const std::string new_date = ReadOwn("ZOTADATE");
    for (auto unsynced : {PowerCutModel::Unsynced::kDropped, PowerCutModel::Unsynced::kHalfKept,
                          PowerCutModel::Unsynced::kKept}) {
      for (int point = 0; point <= model.events(); ++point) {
        for (const PowerCutModel::Disk& disk : model.StatesAt(point, unsynced)) {
          const PowerCutModel::Files& files = disk.at(caller_dir_);
          std::string where = "after " + model.Describe(point);
          auto log = files.find("ZOTA.ERR");
          std::string held = log == files.end() ? "" : log->second;
          EXPECT_EQ(held.rfind(old_log, 0), 0u) << where << ": " << held;
          // What follows the old log must be a beginning of the entry: nothing, "Date:Dec" or all
          // of it pass, other bytes do not.
          EXPECT_EQ(entry.rfind(held.substr(old_log.size()), 0), 0u) << where << ": " << held;
          EXPECT_TRUE(files.at("ZOTADATE") == old_date || files.at("ZOTADATE") == new_date)
              << where << ": " << files.at("ZOTADATE");
          // After the last event both calls have returned, so even with unsynced data dropped the
          // whole entry and the new date must be there.
          if (point == model.events()) {
            EXPECT_EQ(held, old_log + entry) << where;
            EXPECT_EQ(files.at("ZOTADATE"), new_date) << where;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zota
