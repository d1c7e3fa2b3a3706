#include <windows.h>

#include <string>
#include <string_view>

#include "platform/native/cmd_folder.h"
#include "platform/native/message_box.h"
#include "platform/native/startup.h"

namespace kestravon {

namespace {

// The longest path the system has (a counted string of 16-bit characters).
constexpr std::size_t kLongestModulePath = 32768;

// The full path of the running executable, in the system's own 16-bit characters:
// the ANSI functions turn a name outside the code page (Cyrillic, Japanese) into
// question marks. Empty when it cannot be had whole.
std::wstring executable_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    // Cut off at the buffer's end: tried again with a larger one.
    if (path.size() >= kLongestModulePath) return {};
    path.resize(path.size() * 2);
  }
}

std::wstring folder_of(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  std::wstring folder = path.substr(0, separator);
  // A drive's root folder keeps its separator: "C:\", not "C:" (which would name
  // the drive's current folder instead).
  if (!folder.empty() && folder.back() == L':') folder += L'\\';
  return folder;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string result(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &result[0], n, nullptr, nullptr);
  return result;
}

// The current directory, as the system reads it back; empty when it cannot.
std::wstring current_folder() {
  std::wstring folder;
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  while (size > 0) {
    folder.resize(size);
    const DWORD n = GetCurrentDirectoryW(size, &folder[0]);
    if (n < size) {  // the whole path, without its end mark (none at all when 0)
      folder.resize(n);
      return folder;
    }
    size = n;  // it grew meanwhile: the size it now needs
  }
  return {};
}

// Whether two names are of one folder, compared as Windows compares names of files:
// case-blind, by the system's own upper case of each character.
bool same_folder(std::wstring_view a, std::wstring_view b) {
  const std::wstring x = folder_as_compared(a);
  const std::wstring y = folder_as_compared(b);
  return CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                              static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::string executable_folder() {
  return utf8(folder_of(executable_path()));
}

StartFolder enter_executable_folder() {
  const std::wstring module_folder = folder_of(executable_path());
  StartFolder start;
  if (module_folder.empty()) {
    start.error = static_cast<int>(GetLastError());
    return start;
  }
  // Without the prefix "\\?\" or the like: a current directory that keeps it is no
  // folder on a drive for cmd.
  const CmdFolder<wchar_t> cmd = cmd_folder(module_folder);
  const std::wstring folder(cmd.folder);
  start.folder = utf8(folder);
  start.rule = cmd.rule;
  if (cmd.rule != FolderRule::kServes) {
    // A network folder, a prefixed path that names no drive, or one too long for the
    // files of the scans: no command may run there (cmd would run them in the
    // Windows folder instead).
  } else if (!SetCurrentDirectoryW(folder.c_str())) {
    start.error = static_cast<int>(GetLastError());
    // For "C:\trail " Windows looks for "C:\trail", and fails when there is none.
    start.rule =
        ends_in_blank_or_dot(folder) ? FolderRule::kEndsInBlankOrDot : FolderRule::kNotEntered;
  } else if (!same_folder(current_folder(), folder)) {
    // Windows cuts blanks and dots from the end of a path's last name: for
    // "C:\trail " it enters "C:\trail" when that folder exists. The scans would
    // replace and delete that other folder's files.
    start.rule =
        ends_in_blank_or_dot(folder) ? FolderRule::kEndsInBlankOrDot : FolderRule::kOtherEntered;
  } else {
    start.entered = true;
  }
  return start;
}

void refuse_to_start(const StartFolder& start) {
  fail_to_start(refusal_text(start.folder, start.rule, start.error));
}

}  // namespace kestravon
