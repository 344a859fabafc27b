#include "host/host_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>
#include <vector>

#include "platform/failure.h"

namespace zota {

std::string HostFileName(std::string_view directory, std::string_view file_name) {
  return JoinName(directory, file_name);
}

std::string LastReadFileSuffix(int conference) { return "\\" + LastReadFileBaseName(conference); }

std::string LastReadFileName(std::string_view last_read_directory, int conference) {
  std::string name(last_read_directory);
  name += LastReadFileSuffix(conference);
  return name;
}

HostFile::HostFile(std::unique_ptr<RecordSource> source, int record_length, std::string name)
    : source_(std::move(source)), record_length_(record_length), name_(std::move(name)) {}

std::int64_t HostFile::RecordCount() const {
  return static_cast<std::int64_t>(source_->Size() / static_cast<std::uint64_t>(record_length_));
}

namespace {

// Reads `n` bytes of record `number` into `buffer`, zeros where the file has none. A record so
// far out that its offset does not fit lies beyond any file and reads as zeros.
void ReadRecordInto(RecordSource& source, std::int64_t number, int record_length, char* buffer,
                    std::size_t n) {
  std::fill(buffer, buffer + n, '\0');
  auto index = static_cast<std::uint64_t>(number - 1);
  auto length = static_cast<std::uint64_t>(record_length);
  if (index > std::numeric_limits<std::uint64_t>::max() / length) return;
  source.ReadAt(index * length, buffer, n);
}

}  // namespace

std::string HostFile::ReadRecord(std::int64_t number) {
  if (number <= 0) throw Failure(kBadRecordNumber, name_);
  std::string record(static_cast<std::size_t>(record_length_), '\0');
  ReadRecordInto(*source_, number, record_length_, record.data(), record.size());
  return record;
}

std::int32_t HostFile::ReadInt32(std::int64_t number) {
  if (number <= 0) throw Failure(kBadRecordNumber, name_);
  char bytes[4] = {};
  ReadRecordInto(*source_, number, record_length_, bytes,
                 std::min<std::size_t>(sizeof bytes, static_cast<std::size_t>(record_length_)));
  return DecodeFixed32(bytes);
}

void HostFile::ReadInt32s(std::int64_t first, std::int64_t count, std::int64_t last,
                          std::int32_t* out) {
  if (first <= 0) throw Failure(kBadRecordNumber, name_);
  const std::int64_t present = std::clamp<std::int64_t>(last - first + 1, 0, count);
  std::fill(out + present, out + count, 0);
  if (present == 0) return;
  if (record_length_ != kLastReadRecordLength) {
    for (std::int64_t i = 0; i < present; ++i) out[i] = ReadInt32(first + i);
    return;
  }
  // The records lie end to end: one read from the first of them takes them all.
  auto bytes = reinterpret_cast<char*>(out);
  ReadRecordInto(*source_, first, record_length_, bytes,
                 static_cast<std::size_t>(present) * sizeof(std::int32_t));
  // Decoded in place: each value is read whole before its bytes are written.
  for (std::int64_t i = 0; i < present; ++i) out[i] = DecodeFixed32(bytes + 4 * i);
}

HostFile OpenHostFile(FileSystem& files, const std::string& name, int record_length,
                      std::int64_t most_records) {
  const auto most = static_cast<std::uint64_t>(std::max<std::int64_t>(most_records, 0)) *
                    static_cast<std::uint64_t>(record_length);
  return HostFile(files.OpenRecords(name, most), record_length, name);
}

HostFile OpenConferenceFile(FileSystem& files, std::string_view conference_directory) {
  return OpenHostFile(files, HostFileName(conference_directory, kConferenceFile),
                      kConferenceRecordLength, INT_MAX);
}

HostFile OpenUserFile(FileSystem& files, std::string_view user_directory) {
  return OpenHostFile(files, HostFileName(user_directory, kUserFile), kUserRecordLength,
                      std::numeric_limits<std::int32_t>::max());
}

HostFile OpenLastReadFile(FileSystem& files, const std::string& name) {
  return OpenHostFile(files, name, kLastReadRecordLength, kHighestTallyUser);
}

int ConferenceCount(FileSystem& files, std::string_view conference_directory) {
  return static_cast<int>(std::min<std::int64_t>(
      OpenConferenceFile(files, conference_directory).RecordCount(), INT_MAX));
}

std::int32_t ReadLastReadPointer(FileSystem& files, const std::string& name, std::int64_t number) {
  // Opened first, as every record read is, so that a missing directory is told before a bad
  // record number.
  if (number <= 0) return OpenLastReadFile(files, name).ReadInt32(number);
  char bytes[kLastReadRecordLength] = {};
  if (number > std::numeric_limits<std::int64_t>::max() / kLastReadRecordLength) return 0;
  auto offset = static_cast<std::uint64_t>(number - 1) * kLastReadRecordLength;
  files.ReadRecordsAt(name, offset, bytes, sizeof bytes);
  return DecodeFixed32(bytes);
}

void RequireLastReadFiles(FileSystem& files, const std::string& last_read_directory,
                          std::int64_t conferences) {
  const std::string first = LastReadFileName(last_read_directory, 1);
  // The usual case costs one read: conference 1's file holds a record. A missing directory
  // fails here, naming the file.
  char byte = 0;
  if (files.ReadRecordsAt(first, 0, &byte, 1) > 0) return;
  std::vector<std::string> names;
  try {
    names = files.ListMatches(last_read_directory, "SFMSG*.LMR", Links::kFollow);
  } catch (const Failure& failure) {
    throw Failure(failure.code(), first);
  }
  for (const std::string& name : names) {
    // SFMSGnn.LMR: the digits between the prefix and the extension give the conference.
    std::string_view digits = std::string_view(name).substr(5, name.size() - 9);
    int conference = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), conference);
    if (ec != std::errc() || end != digits.data() + digits.size()) continue;
    if (conference >= 1 && conference <= conferences &&
        LastReadFileSuffix(conference) == "\\" + name) {
      return;
    }
  }
  if (conferences > 0) throw Failure(kFileNotFound, first);
}

std::string LengthPrefixedText(std::string_view record, int offset, int max_length) {
  auto at = static_cast<std::size_t>(offset);
  if (offset < 0 || at >= record.size()) return std::string();
  std::size_t length = static_cast<unsigned char>(record[at]);
  length = std::min(length, static_cast<std::size_t>(max_length));
  return std::string(record.substr(at + 1, length));
}

}  // namespace zota
