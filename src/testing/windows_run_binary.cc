#include <windows.h>

#include "testing/run_binary.h"
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "testing/windows_wide_text.h"

namespace zota {

namespace {

// A handle closed at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

 private:
  HANDLE handle_;
};

// An unnamed file the child inherits: it writes its output there and the parent reads it once
// the child has ended, so that, unlike a pipe, nothing needs reading while the child runs.
HANDLE ScratchFile() {
  wchar_t directory[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, directory) == 0 ||
      GetTempFileNameW(directory, L"zrb", 0, name) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadWhole(HANDLE file) {
  std::string text;
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

bool WriteWhole(HANDLE file, const std::string& text) {
  DWORD wrote = 0;
  return (text.empty() ||
          (WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) &&
           wrote == text.size())) &&
         SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

// One argument as the C runtime's command-line parser takes it back apart.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring CommandLine(const BinaryRun& run) {
  std::wstring line = Quoted(WideText(run.program));
  for (const std::string& arg : run.args) line += L" " + Quoted(WideText(arg));
  return line;
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// The test's environment with the run's settings on top, as a sorted block (names compared
// without letter case, as Windows compares them) ending in two zeros.
std::wstring EnvironmentBlock(const BinaryRun& run) {
  std::vector<std::wstring> entries;
  std::vector<std::wstring> replaced;
  for (const auto& setting : run.environment) replaced.push_back(Upper(WideText(setting.first)));
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0';
       entry += wcslen(entry) + 1) {
    const std::wstring text = entry;
    // Entries such as "=C:=C:\dir" keep the drives' directories; their name starts after the '='.
    const std::wstring name = Upper(text.substr(0, text.find(L'=', 1)));
    if (std::find(replaced.begin(), replaced.end(), name) == replaced.end())
      entries.push_back(text);
  }
  if (block != nullptr) FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : run.environment) {
    entries.push_back(WideText(name) + L"=" + WideText(value));
  }
  std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    return Upper(a.substr(0, a.find(L'=', 1))) < Upper(b.substr(0, b.find(L'=', 1)));
  });
  std::wstring result;
  for (const std::wstring& entry : entries) result += entry + L'\0';
  return result + L'\0';
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

BinaryResult RunBinary(const BinaryRun& run) {
  BinaryResult result;
  // As the POSIX twin's child says so on its standard error, with the same statuses.
  if (!run.directory.empty() && !IsDirectory(run.directory)) {
    result.exit_code = 121;
    result.err = "RunBinary: cannot enter " + run.directory + ": ENOENT\n";
    if (run.errors_into_output) result.out = std::move(result.err);
    return result;
  }
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  Handle in(run.input ? ScratchFile()
                      : CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherited, OPEN_EXISTING, 0, nullptr));
  Handle out(ScratchFile());
  Handle err(run.errors_into_output ? INVALID_HANDLE_VALUE : ScratchFile());
  if (!in.valid() || !out.valid() || (!run.errors_into_output && !err.valid())) return result;
  if (run.input && !WriteWhole(in.get(), *run.input)) return result;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = run.errors_into_output ? out.get() : err.get();
  std::wstring command_line = CommandLine(run);
  std::wstring environment = EnvironmentBlock(run);
  const std::wstring directory = WideText(run.directory);
  PROCESS_INFORMATION process{};
  // Under wine, a start among many at once now and then fails with ERROR_INTERNAL_ERROR before
  // the program runs at all: tried again after a pause, which no run of a program can tell from
  // one that started late.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(50);
    started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, environment.data(),
                             run.directory.empty() ? nullptr : directory.c_str(), &startup,
                             &process) != 0;
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  if (!started) {
    result.exit_code = 127;
    result.err =
        "RunBinary: cannot run " + run.program + ": error " + std::to_string(GetLastError()) + "\n";
    if (run.errors_into_output) result.out = std::move(result.err);
    return result;
  }
  Handle child(process.hProcess);
  CloseHandle(process.hThread);
  const auto wait = static_cast<DWORD>(run.timeout.count());
  if (WaitForSingleObject(child.get(), wait) != WAIT_OBJECT_0) {
    TerminateProcess(child.get(), 1);
    WaitForSingleObject(child.get(), INFINITE);
  } else {
    DWORD code = 0;
    if (GetExitCodeProcess(child.get(), &code)) result.exit_code = static_cast<int>(code);
  }
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(child.get(), &memory, sizeof memory)) {
    result.peak_memory_kib = static_cast<long>(memory.PeakWorkingSetSize / 1024);
  }
  result.out = ReadWhole(out.get());
  if (!run.errors_into_output) result.err = ReadWhole(err.get());
  return result;
}

}  // namespace zota
