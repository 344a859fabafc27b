#include "watch/last_read_snapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zota {
namespace {

// The plain reading the snapshot must give: each conference's file as last read, record by
// record, 0 beyond its end, a partial last record filled up with zeros.
std::int32_t RecordOf(const std::string& file, std::size_t user) {
  const std::size_t at = (user - 1) * 4;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = at + i < file.size() ? static_cast<unsigned char>(file[at + i]) : 0U;
    value |= static_cast<std::uint32_t>(byte) << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

// Rounds of random files over several blocks of users and more conferences than one call takes,
// with files that end in partial records, grow, shrink and empty, and a conference count that
// goes up and down: every pointer, and the users marked changed, are as the plain reading has
// them.
TEST(LastReadSnapshotTest, KeepsEveryPointerAndMarksExactlyTheUsersWhoseRecordsDiffer) {
  constexpr std::size_t kMostUsers = 90;
  std::mt19937 random(7);
  LastReadSnapshot snapshot;
  std::vector<std::string> files;  // [conference - 1], as last given
  for (int count : {20, 20, 37, 37, 5, 41, 41}) {
    SCOPED_TRACE("conferences " + std::to_string(count));
    snapshot.SetConferenceCount(count);
    files.resize(static_cast<std::size_t>(count));  // what came in reads as an empty file
    std::vector<std::string> before = files;

    // Some conferences get a new file: mostly 61 users and a partial record or not, else any
    // length; a few records with something in them.
    std::vector<std::pair<int, std::string>> given;
    for (int c = 1; c <= count; ++c) {
      if (random() % 3 == 0) continue;
      const std::size_t length =
          random() % 5 == 0 ? random() % (kMostUsers * 4) : std::size_t{61} * 4 + random() % 3;
      std::string content(length, '\0');
      for (char& byte : content) {
        if (random() % 8 == 0) byte = static_cast<char>(random());
      }
      given.emplace_back(c, content);
      files[static_cast<std::size_t>(c - 1)] = content;
    }
    std::vector<bool> changed;
    std::vector<LastReadSnapshot::LastReadFile> group;
    for (std::size_t i = 0; i < given.size(); ++i) {
      group.push_back({given[i].first, given[i].second});
      if (group.size() == LastReadSnapshot::kFilesAtOnce || i + 1 == given.size()) {
        snapshot.Refresh(group, changed);
        group.clear();
      }
    }

    for (std::size_t user = 1; user <= kMostUsers + 1; ++user) {
      bool differs = false;
      for (int c = 1; c <= count; ++c) {
        const auto index = static_cast<std::size_t>(c - 1);
        ASSERT_EQ(snapshot.Pointer(c, static_cast<std::int64_t>(user)),
                  RecordOf(files[index], user))
            << "conference " << c << ", user " << user;
        if (RecordOf(files[index], user) != RecordOf(before[index], user)) differs = true;
      }
      EXPECT_EQ(user < changed.size() && changed[user], differs) << "user " << user;
    }
  }
}

}  // namespace
}  // namespace zota
