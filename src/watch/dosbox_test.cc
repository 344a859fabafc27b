// zota-watch beside a real DOS emulator: DOSBox, headless, plays the day's calls by copying
// last-read files onto its drive C: (so the emulator writes the board's files itself), while
// zota-watch runs natively on the same directory. Skipped, saying why, where DOSBox cannot run.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board/board_writer.h"
#include "testing/run_binary.h"
#include "testing/temp_dir.h"
#include "testing/watcher_process.h"

namespace zota {
namespace {

constexpr int kUsers = 12;
constexpr int kConferences = 4;

// Runs DOSBox headless on `conf`, with HOME in `home` so that its own settings file is made
// there: its exit code (-1 when it did not end in time) and its output.
BinaryResult RunDosBox(const std::string& conf, const std::string& home) {
  BinaryRun run{"dosbox", {"-noconsole", "-conf", conf}};
  run.errors_into_output = true;
  run.environment = {{"HOME", home}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  return RunBinary(run);
}

std::string Configuration(const std::string& board) {
  return "Board\r\n1\r\nREPORT.TXT\r\n" + board + "\r\n" + board + "\r\n" + board + "\r\n";
}

std::map<std::string, std::string> Tallies(const std::string& caller) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(caller)) {
    std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".DAT") {
      try {
        files[name] = ReadNativeFile(entry.path().string());
      } catch (const std::exception&) {
      }
    }
  }
  return files;
}

std::string Name(int conference) {
  return std::string("SFMSG") + (conference < 10 ? "0" : "") + std::to_string(conference) + ".LMR";
}

#if defined(ZOTA_BOARD_BINARY)
TEST(DosBoxTest, CallsCopiedByTheEmulatorGiveTheTalliesOfALogOffAfterEachCall) {
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "dosbox is not installed (Debian package dosbox)";
  }
  TempDir temp;
  const std::string drive = temp.MakeDirectory("C");
  const std::string board = temp.MakeDirectory("C/BOARD");
  const std::string staging = temp.MakeDirectory("staging");
  const std::string twin_board = temp.MakeDirectory("twin/board");
  const std::string watched = temp.MakeDirectory("watched");
  const std::string twin = temp.MakeDirectory("twin/node");
  const std::string home = temp.MakeDirectory("home");
  board::BoardShape shape{kUsers, kConferences, 11, 40, 300};
  for (const std::string& dir : {board, staging, twin_board}) board::CreateBoard(dir, shape);
  WriteNativeFile(watched + "/ZOTA.CFG", Configuration(board));
  WriteNativeFile(twin + "/ZOTA.CFG", Configuration(twin_board));
  ASSERT_EQ(RunBinary({ZOTA_BINARY, {"/S"}, watched}).exit_code, 0);
  ASSERT_EQ(RunBinary({ZOTA_BINARY, {"/S"}, twin}).exit_code, 0);

  // The day: users 1 to 6 call, reading where they like; then users 1 and 2 call again,
  // reading only where they had read before the day, so that how the calls fall into settle
  // times does not matter. Each call's last-read files are prepared on C:\CALLS\Cnn.
  struct Call {
    int user;
    std::vector<std::pair<int, int>> reads;  // conference, messages
  };
  std::vector<Call> calls;
  for (int user = 1; user <= 6; ++user) {
    calls.push_back(
        {user, {{1 + user % kConferences, 3 + user}, {1 + (user * 3) % kConferences, 2}}});
  }
  for (int user = 1; user <= 2; ++user) {
    Call again{user, {}};
    for (int c = 1; c <= kConferences; ++c) {
      if (board::PointerOf(board, user, c) > 0) again.reads.push_back({c, 5});
    }
    calls.push_back(again);
  }
  std::string batch = "@ECHO OFF\r\n";
  for (std::size_t i = 0; i < calls.size(); ++i) {
    std::string call_dir = "CALLS\\C" + std::to_string(10 + i);
    std::string native_dir = temp.MakeDirectory("C/CALLS/C" + std::to_string(10 + i));
    for (auto [conference, messages] : calls[i].reads) {
      board::ReadMessages(staging, calls[i].user, conference, messages);
      std::string content = ReadNativeFile(staging + "/" + Name(conference));
      WriteNativeFile(native_dir + "/" + Name(conference), content);
      batch += "COPY /B C:\\" + call_dir + "\\" + Name(conference) + " C:\\BOARD\\" +
               Name(conference) + " >NUL\r\n";
      WriteNativeFile(twin_board + "/" + Name(conference), content);
    }
    ASSERT_EQ(RunBinary({ZOTA_BINARY, {"/O" + std::to_string(calls[i].user)}, twin}).exit_code, 0);
  }
  batch += "ECHO done> C:\\DONE.TXT\r\n";
  WriteNativeFile(drive + "/PLAY.BAT", batch);
  const std::string conf = temp.path() + "/dosbox.conf";
  WriteNativeFile(conf,
                  "[sdl]\nfullscreen=false\n[dosbox]\nmemsize=16\n[cpu]\ncycles=max\n"
                  "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                  "[autoexec]\nmount c " +
                      drive + "\nc:\ncall PLAY.BAT\nexit\n");

  WatcherProcess watcher(watched, {"--settle", "0.2"}, temp.path());
  ASSERT_TRUE(WatcherProcess::WaitUntil([&] {
    return watcher.Out().find(" watching ") != std::string::npos;
  })) << watcher.Err();
  BinaryResult dosbox = RunDosBox(conf, home);
  if (dosbox.exit_code != 0 || !NativeFileExists(drive + "/DONE.TXT")) {
    const std::string& log = dosbox.out;
    GTEST_SKIP() << "DOSBox did not run the batch file (exit " << dosbox.exit_code
                 << "): " << log.substr(log.size() > 400 ? log.size() - 400 : 0);
  }
  EXPECT_TRUE(WatcherProcess::WaitUntil([&] { return Tallies(watched) == Tallies(twin); }))
      << watcher.Out() << watcher.Err();
  EXPECT_EQ(Tallies(watched), Tallies(twin));
  watcher.Signal(SIGTERM);
  EXPECT_EQ(watcher.Wait(), 0);
  EXPECT_EQ(watcher.Err(), "");
}
#endif

}  // namespace
}  // namespace zota
