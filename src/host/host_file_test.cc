/*
 * Checks the naming of the board's record files, the decoding of their fixed fields and the rules
 * for reading records that are cut short, absent or outside the opened range. The first three
 * tests work on values in memory. The others lay out files through board_ or native paths, then
 * read them back through files_ under the board's own names, so both routes must lead to the same
 * file. Bytes past the end read as zeros, while a record number of 0 or below and a missing
 * directory raise a Failure that names the file.
 */
#include "host/host_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "testing/failure_matchers.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

TEST(HostFileNameTest, FormsNamesAsTheBoardDoes) {
  EXPECT_EQ(HostFileName("C:\\BBS\\CONF", kConferenceFile), "C:\\BBS\\CONF\\SFMCONF.DAT");
  EXPECT_EQ(LastReadFileName("C:\\BBS\\MSGS", 3), "C:\\BBS\\MSGS\\SFMSG03.LMR");

  // The conference is padded to two digits but never cut, so 99 and 100 stand on either side of
  // the point where the name grows by a character.
  static const struct {
    int conference;
    const char* suffix;
  } cases[] = {
      {1, "\\SFMSG01.LMR"},  {3, "\\SFMSG03.LMR"},    {12, "\\SFMSG12.LMR"},
      {99, "\\SFMSG99.LMR"}, {100, "\\SFMSG100.LMR"}, {1000, "\\SFMSG1000.LMR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastReadFileSuffix(c.conference), c.suffix) << c.conference;
  }
}

TEST(DecodeFixedTest, ReadsLittleEndianSigned) {
  // The pair 01 02 must give 0x0201, which is 513; read in the other order it would be 258. The
  // last two rows are the ends of the signed 16-bit range.
  static const struct {
    const char bytes[2];
    std::int16_t value;
  } cases16[] = {
      {{'\x0b', '\x00'}, 11},    {{'\x01', '\x02'}, 0x0201}, {{'\xff', '\xff'}, -1},
      {{'\xff', '\x7f'}, 32767}, {{'\x00', '\x80'}, -32768},
  };
  for (const auto& c : cases16) EXPECT_EQ(DecodeFixed16(c.bytes), c.value) << c.value;

  static const struct {
    const char bytes[4];
    std::int32_t value;
  } cases32[] = {
      {{'\x96', 0, 0, 0}, 150},
      {{'\x78', '\x56', '\x34', '\x12'}, 0x12345678},
      {{'\xff', '\xff', '\xff', '\xff'}, -1},
      {{'\xff', '\xff', '\xff', '\x7f'}, std::numeric_limits<std::int32_t>::max()},
      {{0, 0, 0, '\x80'}, std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto& c : cases32) EXPECT_EQ(DecodeFixed32(c.bytes), c.value) << c.value;
}

TEST(LengthPrefixedTextTest, TakesAsManyCharactersAsTheLengthByteSaysUpToTheField) {
  std::string record(128, ' ');
  // The text field fills bytes 4 to 43 exactly and spaces follow it, so a length of 50 that was
  // not cut to 40 would bring spaces into the result.
  record.replace(4, 40, std::string(40, 'x'));
  record[3] = 50;
  EXPECT_EQ(LengthPrefixedText(record, 3, 40), std::string(40, 'x'));
  record[3] = 0;
  EXPECT_EQ(LengthPrefixedText(record, 3, 40), "");
  record[3] = 5;
  EXPECT_EQ(LengthPrefixedText(record, 3, 40), "xxxxx");
  // A length byte above 127 is unsigned.
  record[3] = static_cast<char>(200);
  EXPECT_EQ(LengthPrefixedText(record, 3, 40), std::string(40, 'x'));
}

class HostFileTest : public ZotaFixture {
 protected:
  // The board's name for the file, as the code under test takes it; board_.LastReadPath gives the
  // path that native file calls use for the same file.
  std::string LastRead(int conference) {
    return LastReadFileName(board_.last_read_dir(), conference);
  }
};

TEST_F(HostFileTest, CountsWholeRecordsOnly) {
  // 300 bytes hold two records of 128 and 44 bytes over, which do not count as a third.
  WriteNativeFile(board_.conference_dir() + "/SFMCONF.DAT", std::string(300, 'c'));
  HostFile conferences = OpenConferenceFile(files_, board_.conference_dir());
  EXPECT_EQ(conferences.RecordCount(), 2);
  EXPECT_EQ(ConferenceCount(files_, board_.conference_dir()), 2);

  WriteNativeFile(board_.conference_dir() + "/SFMCONF.DAT", std::string(100, 'c'));
  EXPECT_EQ(OpenConferenceFile(files_, board_.conference_dir()).RecordCount(), 0);
  EXPECT_EQ(ConferenceCount(files_, board_.conference_dir()), 0);
}

// A file opened for its first records reads as if it ended after them, whatever its size:
// a last-read file as far as the last user that can have a tally.
TEST_F(HostFileTest, ReadsNoRecordPastTheOnesOpenedFor) {
  board_.SetPointer(1, kHighestTallyUser, 150);
  board_.SetPointer(1, kHighestTallyUser + 1, 160);
  // Grown to 1 GiB, the file has room for 268435456 records of 4 bytes, so the count below can
  // come only from the limit given on opening.
  std::filesystem::resize_file(board_.LastReadPath(1), std::uint64_t{1} << 30);
  HostFile file = OpenLastReadFile(files_, LastRead(1));
  EXPECT_EQ(file.RecordCount(), kHighestTallyUser);
  EXPECT_EQ(file.ReadInt32(kHighestTallyUser), 150);
  // The file does hold 160 here; the 0 shows that the limit hides it.
  EXPECT_EQ(file.ReadInt32(kHighestTallyUser + 1), 0);
  std::int32_t values[2] = {99, 99};
  // The last record asked for lies past the limit, so both values are requested from the source
  // and the second 0 comes from the limit, not from the fill after `last`. The 99s show that both
  // places are written.
  file.ReadInt32s(kHighestTallyUser, 2, kHighestTallyUser + 1, values);
  EXPECT_EQ(values[0], 150);
  EXPECT_EQ(values[1], 0);

  // Three pointers, 150, 151 and 152. The length is given because the literal holds NULs. A limit
  // of 4 still counts 3 records, while a limit of 2 ends the file after 8 bytes, just where record
  // 3 starts.
  WriteNativeFile(board_.LastReadPath(2), std::string("\x96\0\0\0\x97\0\0\0\x98\0\0\0", 12));
  const struct {
    std::int64_t most;
    std::int64_t count;
    std::string record3;
  } cases[] = {{4, 3, std::string("\x98\0\0\0", 4)},
               {3, 3, std::string("\x98\0\0\0", 4)},
               {2, 2, std::string(4, '\0')},
               {0, 0, std::string(4, '\0')}};
  for (const auto& c : cases) {
    HostFile two = OpenHostFile(files_, LastRead(2), kLastReadRecordLength, c.most);
    EXPECT_EQ(two.RecordCount(), c.count) << c.most;
    EXPECT_EQ(two.ReadRecord(3), c.record3) << c.most;
  }
}

TEST_F(HostFileTest, TheConferenceFileIsOpenedAsEveryHostFile) {
  board_.SetConferences({"General", "Files"});
  HostFile conferences = OpenConferenceFile(files_, board_.conference_dir());
  EXPECT_EQ(conferences.name(), HostFileName(board_.conference_dir(), "SFMCONF.DAT"));
  EXPECT_EQ(conferences.RecordCount(), 2);
  EXPECT_EQ(
      LengthPrefixedText(conferences.ReadRecord(2), kConferenceNameOffset, kConferenceNameLength),
      "Files");

  const std::string gone = board_.conference_dir() + "/GONE";
  EXPECT_THAT([&] { ConferenceCount(files_, gone); },
              ThrowsFailure(kPathNotFound, HostFileName(gone, "SFMCONF.DAT")));
  EXPECT_EQ(ConferenceCount(files_, board_.user_dir()), 0);  // none there, none made
  EXPECT_FALSE(NativeFileExists(board_.user_dir() + "/SFMCONF.DAT"));
}

TEST_F(HostFileTest, ReadsRecordsWithZerosBeyondTheEnd) {
  // Users 1 and 2 whole, user 3 cut off after two bytes.
  WriteNativeFile(board_.LastReadPath(3), std::string("\x96\0\0\0\xff\xff\xff\xff\x05\x01", 10));
  HostFile file = OpenLastReadFile(files_, LastRead(3));

  EXPECT_EQ(file.RecordCount(), 2);
  EXPECT_EQ(file.ReadInt32(1), 150);
  EXPECT_EQ(file.ReadInt32(2), -1);
  // Only the bytes 05 01 exist; the two missing ones read as 0, which gives 0x0105, or 261,
  // although RecordCount leaves this record out.
  EXPECT_EQ(file.ReadInt32(3), 0x0105);
  EXPECT_EQ(file.ReadRecord(3), std::string("\x05\x01\0\0", 4));
  EXPECT_EQ(file.ReadInt32(4), 0);
  EXPECT_EQ(file.ReadRecord(1000), std::string(4, '\0'));
  // Multiplying this index by 4 would overflow 64 bits, so the read returns zeros before it forms
  // an offset.
  EXPECT_EQ(file.ReadInt32(std::numeric_limits<std::int64_t>::max()), 0);

  // A run of records read at once: as one by one up to the last record asked for, 0 after it.
  struct Case {
    std::int64_t first, count, last;
    std::vector<std::int32_t> values;
  };
  // The number of records taken from the file is last - first + 1, held between 0 and count. From
  // 2 with last 3 that is 2, so the partial record is read; from 3 with last 2 it is 0, so the
  // same partial record gives 0. From 5 with last 9 it is held to 2, and both lie beyond the end.
  for (const Case& c : std::vector<Case>{{1, 2, 2, {150, -1}},
                                         {1, 4, 2, {150, -1, 0, 0}},
                                         {2, 2, 3, {-1, 0x0105}},
                                         {3, 2, 2, {0, 0}},
                                         {1, 3, 0, {0, 0, 0}},
                                         {5, 2, 9, {0, 0}}}) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(c.count), 99);
    file.ReadInt32s(c.first, c.count, c.last, values.data());
    EXPECT_EQ(values, c.values) << "from " << c.first << ", " << c.count << ", last " << c.last;
  }
  std::int32_t value = 0;
  EXPECT_THAT([&] { file.ReadInt32s(0, 1, 2, &value); },
              ThrowsFailure(kBadRecordNumber, LastRead(3)));
}

TEST_F(HostFileTest, RecordZeroOrBelowIsBadRecordNumber) {
  board_.SetLastRead(1, {150});
  HostFile file = OpenLastReadFile(files_, LastRead(1));
  // Without the check, number - 1 would wrap to a huge unsigned index and read as zeros, hiding
  // the bad number.
  for (std::int64_t number : {0, -1}) {
    EXPECT_THAT([&] { file.ReadInt32(number); }, ThrowsFailure(kBadRecordNumber, LastRead(1)))
        << "record " << number;
    EXPECT_THROW(file.ReadRecord(number), Failure);
  }
}

TEST_F(HostFileTest, MissingFileReadsAsNoRecordsAndIsNotCreated) {
  HostFile file = OpenLastReadFile(files_, LastRead(7));
  EXPECT_EQ(file.RecordCount(), 0);
  EXPECT_EQ(file.ReadInt32(12), 0);
  EXPECT_EQ(file.ReadRecord(1), std::string(4, '\0'));
  EXPECT_FALSE(NativeFileExists(board_.LastReadPath(7)));
}

TEST_F(HostFileTest, MissingDirectoryIsPathNotFound) {
  std::string name = LastReadFileName(board_.last_read_dir() + "/GONE", 3);
  EXPECT_THAT([&] { OpenLastReadFile(files_, name); }, ThrowsFailure(kPathNotFound, name));
}

TEST_F(HostFileTest, PointerReadInOneStepIsWhatTheOpenFileGivesWithItsFailures) {
  WriteNativeFile(board_.LastReadPath(3), std::string("\x96\0\0\0\xff\xff\xff\xff\x05\x01", 10));
  HostFile file = OpenLastReadFile(files_, LastRead(3));
  for (std::int64_t number : {1, 2, 3, 4, 1000}) {
    // Records 1 and 2 are whole, 3 is partial, and 4 and 1000 lie beyond the end, so the two ways
    // of reading must agree on the zero fill as well.
    EXPECT_EQ(ReadLastReadPointer(files_, LastRead(3), number), file.ReadInt32(number)) << number;
  }
  EXPECT_EQ(ReadLastReadPointer(files_, LastRead(7), 12), 0);
  EXPECT_FALSE(NativeFileExists(board_.LastReadPath(7)));

  // The missing directory is found before the record number is looked at.
  std::string gone = LastReadFileName(board_.last_read_dir() + "/GONE", 3);
  // The last row has both faults at once and fixes their order: a number of 0 or below still opens
  // the file first, so the missing directory is reported.
  const struct {
    std::string name;
    std::int64_t number;
    int code;
  } cases[] = {{LastRead(3), 0, kBadRecordNumber},
               {LastRead(3), -1, kBadRecordNumber},
               {gone, 1, kPathNotFound},
               {gone, 0, kPathNotFound}};
  for (const auto& c : cases) {
    EXPECT_THAT([&] { ReadLastReadPointer(files_, c.name, c.number); },
                ThrowsFailure(c.code, c.name))
        << c.name << " record " << c.number;
  }
}

TEST_F(HostFileTest, LayoutsFitTheBoardsRecords) {
  board_.SetConferences({"General", "A name well beyond forty characters in length"});
  board_.SetUsers({"Ann Smith"});
  board_.SetWhoIsOn(11);

  HostFile conferences = OpenConferenceFile(files_, board_.conference_dir());
  EXPECT_EQ(
      LengthPrefixedText(conferences.ReadRecord(1), kConferenceNameOffset, kConferenceNameLength),
      "General");
  // The name has 45 characters and the field takes 40, so it ends at the first letter of "length".
  EXPECT_EQ(
      LengthPrefixedText(conferences.ReadRecord(2), kConferenceNameOffset, kConferenceNameLength),
      "A name well beyond forty characters in l");

  HostFile users = OpenUserFile(files_, board_.user_dir());
  EXPECT_EQ(LengthPrefixedText(users.ReadRecord(1), kUserNameOffset, kUserNameLength), "Ann Smith");

  HostFile who =
      OpenHostFile(files_, HostFileName(board_.user_dir(), kWhoIsOnFile), kWhoIsOnRecordLength, 1);
  // The record is a temporary that lives to the end of the full expression, so the pointer into it
  // must be decoded within that expression and not kept.
  EXPECT_EQ(DecodeFixed16(who.ReadRecord(1).data() + kWhoIsOnUserIndexOffset), 11);
}

}  // namespace
}  // namespace zota
