/*
 * Runs the watcher binary as a child process, with NUL as its input and two files in the output
 * directory taking what it prints. The constructor starts it; Signal, Wait and the destructor
 * share one process handle. A null handle means that the start failed or that Wait has seen the
 * child end, and they then return at once.
 */
#include <windows.h>

#include <csignal>

#include "testing/watcher_process.h"
#include "testing/windows_wide_text.h"

namespace zota {

struct WatcherProcess::Process {
  HANDLE process = nullptr;
  DWORD id = 0;
};

namespace {

HANDLE Inherited(const std::wstring& name, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inherited, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

WatcherProcess::WatcherProcess(const std::string& directory, const std::vector<std::string>& args,
                               const std::string& output_directory)
    : process_(std::make_unique<Process>()),
      out_path_(output_directory + "/watch.out"),
      err_path_(output_directory + "/watch.err") {
  HANDLE in = Inherited(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = Inherited(WideText(out_path_), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = Inherited(WideText(err_path_), GENERIC_WRITE, CREATE_ALWAYS);
  std::wstring line = L"\"" + WideText(ZOTA_WATCH_BINARY) + L"\"";
  // The tests' arguments hold no blank or quote.
  for (const std::string& arg : args) line += L" " + WideText(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  const std::wstring wide_directory = WideText(directory);
  // With no application name given, Windows takes the program from the quoted start of the line.
  // TRUE lets the child inherit the three handles.
  if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                     nullptr, wide_directory.c_str(), &startup, &info)) {
    CloseHandle(info.hThread);
    process_->process = info.hProcess;
    process_->id = info.dwProcessId;
  }
  for (HANDLE handle : {in, out, err}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
}

WatcherProcess::~WatcherProcess() {
  if (process_->process == nullptr) return;
  // This call only begins the termination, so the wait after it holds the destructor until the
  // child is gone.
  TerminateProcess(process_->process, 1);
  WaitForSingleObject(process_->process, INFINITE);
  CloseHandle(process_->process);
}

void WatcherProcess::Signal(int signal) const {
  if (process_->process == nullptr) return;
  if (signal == SIGINT || signal == SIGTERM) {
    // The child's id also names its group, since it was started with CREATE_NEW_PROCESS_GROUP.
    // That flag turns Ctrl-C off for the group, hence Ctrl-Break.
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process_->id);
  } else {
    TerminateProcess(process_->process, 1);
  }
}

int WatcherProcess::Wait(std::chrono::milliseconds timeout) {
  if (process_->process == nullptr) return -1;
  if (WaitForSingleObject(process_->process, static_cast<DWORD>(timeout.count())) !=
      WAIT_OBJECT_0) {
    // On a timeout the handle stays open, so a later Wait or Signal still reaches the child.
    return -1;
  }
  DWORD code = 0;
  const bool told = GetExitCodeProcess(process_->process, &code);
  CloseHandle(process_->process);
  process_->process = nullptr;
  return told ? static_cast<int>(code) : -1;
}

}  // namespace zota
