// The host BBS's record files as ZOTA reads them: names, layouts and record access. They are
// opened read-only and never created.
#ifndef ZOTA_HOST_HOST_FILE_H_
#define ZOTA_HOST_HOST_FILE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/record_layout.h"
#include "platform/file_system.h"

namespace zota {

// The directory, a backslash and the file name.
std::string HostFileName(std::string_view directory, std::string_view file_name);
// "\SFMSG", the conference with at least two digits, ".LMR": "\SFMSG03.LMR", "\SFMSG100.LMR".
std::string LastReadFileSuffix(int conference);
// The last-read directory followed by LastReadFileSuffix.
std::string LastReadFileName(std::string_view last_read_directory, int conference);

// A host file open for record access, read-only. A missing file reads as having no records.
class HostFile {
 public:
  HostFile(std::unique_ptr<RecordSource> source, int record_length, std::string name);

  // Whole records: the length divided by the record length, rounded down.
  std::int64_t RecordCount() const;
  // Record `number` (from 1): Failure 63 (kBadRecordNumber) for 0 or below; bytes beyond the end
  // read as 0.
  std::string ReadRecord(std::int64_t number);
  // The signed 32-bit value at the start of record `number` (a last-read pointer).
  std::int32_t ReadInt32(std::int64_t number);
  // The values of ReadInt32 for records first..first + count - 1, read in one step, into `out`;
  // records after record `last` read as 0 (a partial record at the end is no record). For
  // records of 4 bytes.
  void ReadInt32s(std::int64_t first, std::int64_t count, std::int64_t last, std::int32_t* out);

  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<RecordSource> source_;
  int record_length_;
  std::string name_;
};

// Opens a host file read-only for its records 1 to `most_records`: later ones read as beyond
// the end and are not counted, and no more of the file is mapped, so that a file of any size
// (a sparse one may be larger than the address space) costs no more than one of that many
// records. Failure 76 (kPathNotFound) when its directory is missing.
HostFile OpenHostFile(FileSystem& files, const std::string& name, int record_length,
                      std::int64_t most_records);

// SFMCONF.DAT of the conference directory, open for its 128-byte records (a missing file has
// none), as many as an int counts: Failure 76 (kPathNotFound) when the directory is missing.
HostFile OpenConferenceFile(FileSystem& files, std::string_view conference_directory);
// SFUSERS.DAT of the user directory, open for the records of users 1 to the largest 32-bit
// user number; failures as OpenConferenceFile.
HostFile OpenUserFile(FileSystem& files, std::string_view user_directory);
// A last-read file, open for the records of users 1 to kHighestTallyUser; failures as
// OpenHostFile.
HostFile OpenLastReadFile(FileSystem& files, const std::string& name);
// The board's conference count: the whole records of SFMCONF.DAT, as many as an int holds at
// most. Failures as OpenConferenceFile.
int ConferenceCount(FileSystem& files, std::string_view conference_directory);

// The last-read pointer of user `number` in a last-read file, read in one step that keeps
// nothing open: for one user's record in each of many files. 0 beyond the end and for a missing
// file (not created); Failure 76 (kPathNotFound) when the directory is missing, then 63
// (kBadRecordNumber) for 0 or below.
std::int32_t ReadLastReadPointer(FileSystem& files, const std::string& name, std::int64_t number);

// The check a run makes before it counts from the last-read directory: Failure 76 naming
// conference 1's last-read file when the directory is missing, and, for a board with
// conferences, Failure 53 naming it when the directory holds the last-read file of not one of
// conferences 1 to `conferences` (a mistyped directory, an emulator's drive not mounted): every
// pointer would read as 0 and the counts would be lost. Costs one read when conference 1's
// file holds a record, else one listing of the directory. Links are followed, as for every
// board file.
void RequireLastReadFiles(FileSystem& files, const std::string& last_read_directory,
                          std::int64_t conferences);

// The text of a length byte at `offset` followed by `max_length` characters: the first n of
// them, or all when the length byte is larger.
std::string LengthPrefixedText(std::string_view record, int offset, int max_length);

}  // namespace zota

#endif  // ZOTA_HOST_HOST_FILE_H_
