// The hidden command runner on Windows: the system's cmd.exe, started through the
// shell by its full path with its window hidden, and awaited.
#include <windows.h>
// windows.h comes first.
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/command_runner.h"
#include "platform/platform.h"

namespace kestravon {

namespace {

std::string system_folder() {
  char folder[MAX_PATH];
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::string();
  return std::string(folder, n);
}

// Starts `program` (a full path, so that nothing is looked up) with the command
// line `line`. Returns the process handle, or nullptr when it could not be started.
HANDLE create_process(const std::string& program, const std::string& line, DWORD flags) {
  std::vector<char> writable(line.begin(), line.end());
  writable.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), writable.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      nullptr, &startup, &process))
    return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

}  // namespace

CommandRunner::CommandRunner(std::atomic<bool>& command_running, std::string interpreter)
    : command_running_(command_running), interpreter_(std::move(interpreter)) {
  // Every command inherits the process's environment, so setting it here, before
  // the first command, is enough.
  // The join's `copy` replaces an existing result file. Run by `cmd /c`, Windows'
  // copy asks before it overwrites a file unless COPYCMD says /Y, and a hidden
  // command that waits for an answer would never end.
  SetEnvironmentVariableA("COPYCMD", "/Y");
  // `cmd` looks for a utility in the current folder, the executable's, before PATH
  // unless this variable exists (whatever its value): a systeminfo.bat planted
  // beside the executable would otherwise run, with the user's rights, in place of
  // the system's utility.
  SetEnvironmentVariableA("NoDefaultCurrentDirectoryInExePath", "1");
}

void CommandRunner::run_hidden(std::string_view command_line, int mode) {
  if (!probed_) {
    // Once per run: can the interpreter be started at all? Its answer holds for
    // the rest of the run.
    probed_ = true;
    // The shell may hand the start to COM objects, and wants COM initialised on the
    // calling thread, apartment-threaded, with OLE1 DDE off. Only the driver thread
    // runs commands and it lives as long as the process, so once is enough. A
    // failure is left as it is: the start below is tried either way.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (!interpreter_.empty()) {
      const HANDLE probe =
          create_process(interpreter_, "\"" + interpreter_ + "\" /c ver", CREATE_NO_WINDOW);
      if (probe != nullptr) {
        WaitForSingleObject(probe, INFINITE);
        CloseHandle(probe);
        interpreter_present_ = true;
      }
    }
  }

  HANDLE process = nullptr;
  if (interpreter_present_) {
    // The first word names the interpreter, which is started by its full path from
    // the system folder: a cmd.exe beside the executable or in the current folder
    // is never run. Everything after the first blank, every further blank kept,
    // is its parameters.
    const std::size_t blank = command_line.find(' ');
    const std::string parameters = blank == std::string_view::npos
                                       ? std::string()
                                       : std::string(command_line.substr(blank + 1));
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpFile = interpreter_.c_str();
    info.lpParameters = blank == std::string_view::npos ? nullptr : parameters.c_str();
    info.lpDirectory = nullptr;  // the current directory, the executable's folder
    info.nShow = (mode & kRunHidden) ? SW_HIDE : SW_SHOWNORMAL;
    if (ShellExecuteExA(&info)) process = info.hProcess;
  } else {
    // Without the interpreter: the line whole, through the older one, in a console
    // window of its own.
    const std::string folder = system_folder();
    if (folder.empty()) return;
    process = create_process(folder + "\\command.com",
                             "command.com /c " + std::string(command_line), CREATE_NEW_CONSOLE);
  }
  if (process == nullptr) return;  // nothing started; not reported

  if (mode & kRunNoWait) {
    CloseHandle(process);
    return;
  }
  command_running_.store(true);
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  command_running_.store(false);
}

std::string default_interpreter() {
  const std::string folder = system_folder();
  return folder.empty() ? std::string() : folder + "\\cmd.exe";
}

}  // namespace kestravon
