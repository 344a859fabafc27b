// A run of ZOTA in-process: a temporary caller directory beside a small board, a virtual
// screen, a scripted keyboard and a fixed clock.
#ifndef ZOTA_TESTING_ZOTA_FIXTURE_H_
#define ZOTA_TESTING_ZOTA_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "context/run_context.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/system_file_system.h"
#include "platform/threads.h"
#include "testing/fixed_clock.h"
#include "testing/scripted_keyboard.h"
#include "testing/temp_dir.h"
#include "testing/test_workers.h"

namespace zota {

// The host's files, written with the record layouts the host uses.
class BoardFiles {
 public:
  // The board's directories: conference, last-read and user directory.
  BoardFiles(std::string conference_dir, std::string last_read_dir, std::string user_dir)
      : conference_dir_(std::move(conference_dir)),
        last_read_dir_(std::move(last_read_dir)),
        user_dir_(std::move(user_dir)) {}

  // SFMCONF.DAT with one 128-byte record per name.
  void SetConferences(const std::vector<std::string>& names);
  // SFUSERS.DAT with one 315-byte record per name.
  void SetUsers(const std::vector<std::string>& names);
  // SFMSGnn.LMR of a conference: pointers[i] is user i + 1's.
  void SetLastRead(int conference, const std::vector<std::int32_t>& pointers);
  // One user's pointer, growing the file with zeros as needed.
  void SetPointer(int conference, int user, std::int32_t pointer);
  // SFWHOSON.DAT: record 1 with the caller's user index (user number minus 1).
  void SetWhoIsOn(std::int16_t user_index);

  std::string LastReadPath(int conference) const;
  const std::string& conference_dir() const { return conference_dir_; }
  const std::string& last_read_dir() const { return last_read_dir_; }
  const std::string& user_dir() const { return user_dir_; }

 private:
  std::string conference_dir_;
  std::string last_read_dir_;
  std::string user_dir_;
};

// The rows lines take on the screen, each begun on a row of its own and run on by the line
// rule past column 80, trailing blanks removed: a line naming a file under the temporary
// directory takes one row or more by how long the system makes that directory's name.
std::vector<std::string> RowsOfLines(const std::vector<std::string>& lines);

// A temporary caller directory beside a small board (conference, last-read and user
// directories of their own), with ZOTA.CFG naming them.
class ZotaSite {
 public:
  ZotaSite();

  // ZOTA.CFG naming the board's directories and a report file in the temporary directory.
  void WriteConfiguration() const;
  // ZOTA.CFG naming these directories instead.
  void WriteConfiguration(const std::string& conference_dir, const std::string& last_read_dir,
                          const std::string& user_dir) const;

  // ZOTA's own files in the caller directory.
  std::string ReadOwn(const std::string& name) const;
  void WriteOwn(const std::string& name, const std::string& content) const;
  bool OwnExists(const std::string& name) const;
  // The names of all files in the caller directory, sorted, but for the run lock ZOTA.LCK: every
  // run that locks leaves it there, empty.
  std::vector<std::string> OwnFileNames() const;

  TempDir temp_;
  std::string caller_dir_;
  std::string report_path_;
  BoardFiles board_;
};

// A ZotaSite for a run of ZOTA in-process, with a run context of a virtual screen, a scripted
// keyboard and a fixed clock.
class ZotaFixture : public ::testing::Test, public ZotaSite {
 protected:
  ZotaFixture();

  // Runs the whole program with a command tail, as `zota` would; returns the exit code.
  int Run(const std::string& command_tail);

  // The rows of the screen with trailing blanks removed.
  std::string Row(int row) const { return screen_.TrimmedRow(row); }
  // `count` rows from `first` on, to compare with RowsOfLines.
  std::vector<std::string> RowsFrom(int first, std::size_t count) const;

  Threads threads_{kTestWorkers};
  std::unique_ptr<FileSystem> system_files_ = OpenSystemFileSystem(threads_);
  FileSystem& files_ = *system_files_;
  Screen screen_;
  ScriptedKeyboard keyboard_;
  FixedClock clock_;
  RunContext context_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_ZOTA_FIXTURE_H_
