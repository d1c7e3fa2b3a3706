// run_wait RESULT PROGRAM: starts PROGRAM (a Windows path) in the current folder,
// waits until it has ended and writes its exit code, as a Windows parent reads it,
// into the file RESULT as "exit code N". Wine may end a process's own Unix process
// with a signal after the program has called its exit, so the status of that Unix
// process is not the program's exit code. Exit code: the program's, or 255 when it
// could not be started, waited for or recorded (with the reason on standard error).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "run_wait: %s failed (error %lu)\n", what, GetLastError());
  return 255;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 3) {
    std::fputs("usage: run_wait RESULT PROGRAM\n", stderr);
    return 255;
  }
  std::wstring line = L"\"" + std::wstring(argv[2]) + L"\"";
  // The program writes what it cannot show (a failed start of its window, say) into
  // the test's log, as it does when Wine starts it straight from a Unix shell.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[2], &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    return fail("CreateProcessW");
  CloseHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0)
    return fail("WaitForSingleObject");
  DWORD code = 0;
  if (!GetExitCodeProcess(process.hProcess, &code)) return fail("GetExitCodeProcess");
  CloseHandle(process.hProcess);
  // Written whole or not at all: the reader takes a missing file for no answer.
  const std::wstring result = argv[1];
  const std::wstring part = result + L".part";
  std::FILE* f = _wfopen(part.c_str(), L"w");
  if (f == nullptr) return fail("_wfopen");
  const bool written = std::fprintf(f, "exit code %lu\n", code) > 0;
  if (std::fclose(f) != 0 || !written) return fail("writing the result");
  if (!MoveFileExW(part.c_str(), result.c_str(), MOVEFILE_REPLACE_EXISTING))
    return fail("MoveFileExW");
  return static_cast<int>(code);
}
