// The hidden command runner's processes on Windows: the system's cmd.exe, started
// through the shell by its full path with its window hidden, and awaited.
#include <windows.h>
// windows.h comes first.
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/native/command_process.h"
#include "platform/native/command_runner.h"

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

command_process::Process process_of(HANDLE handle) {
  return reinterpret_cast<command_process::Process>(handle);
}

HANDLE handle_of(command_process::Process process) {
  return reinterpret_cast<HANDLE>(process);
}

}  // namespace

namespace command_process {

void before_first_command() {
  // Every command inherits the process's environment, so setting it once, before
  // the first command, is enough.
  for (const CommandVariable& variable : kCommandVariables)
    SetEnvironmentVariableA(variable.name, variable.value);
  // The shell may hand the start to COM objects, and wants COM initialised on the
  // calling thread, apartment-threaded, with OLE1 DDE off. Only the driver thread
  // runs commands and it lives as long as the process, so once is enough. A
  // failure is left as it is: the starts are tried either way.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

bool probe(const std::string& interpreter) {
  const HANDLE process =
      create_process(interpreter, "\"" + interpreter + "\" " + kCheckParameters, CREATE_NO_WINDOW);
  if (process == nullptr) return false;
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  return true;
}

Process start_interpreter(const std::string& interpreter, const std::string& parameters,
                          bool hidden) {
  // Started by its full path from the system folder: a cmd.exe beside the
  // executable or in the current folder is never run.
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = nullptr;
  info.lpFile = interpreter.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = nullptr;  // the current directory, the executable's folder
  info.nShow = hidden ? SW_HIDE : SW_SHOWNORMAL;
  if (!ShellExecuteExA(&info) || info.hProcess == nullptr) return kNone;
  return process_of(info.hProcess);
}

Process start_without_interpreter(std::string_view command_line) {
  // The line whole, through the older interpreter, in a console window of its own.
  const std::string folder = system_folder();
  if (folder.empty()) return kNone;
  const HANDLE process = create_process(
      folder + "\\command.com", "command.com /c " + std::string(command_line), CREATE_NEW_CONSOLE);
  return process ? process_of(process) : kNone;
}

void wait_for_end(Process process) {
  WaitForSingleObject(handle_of(process), INFINITE);
  CloseHandle(handle_of(process));
}

void let_go(Process process) {
  CloseHandle(handle_of(process));
}

}  // namespace command_process

std::string default_interpreter() {
  const std::string folder = system_folder();
  return folder.empty() ? std::string() : folder + "\\cmd.exe";
}

}  // namespace kestravon
