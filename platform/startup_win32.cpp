#include <windows.h>

#include <string>

#include "platform/startup.h"

namespace kestravon {

std::string executable_folder() {
  // Long paths need more than MAX_PATH; the function cuts the name off when the
  // buffer is too small, so it is tried again with a larger one.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return ".";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return ".";
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  std::string folder = path.substr(0, separator);
  // A drive's root folder keeps its separator: "C:\", not "C:" (which would name
  // the drive's current folder instead).
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

bool enter_executable_folder() {
  return SetCurrentDirectoryA(executable_folder().c_str()) != 0;
}

}  // namespace kestravon
