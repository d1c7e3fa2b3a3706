/*
 * Finds the executable's folder from the /proc/self/exe link and makes it the current directory.
 */
#include <limits.h>
#include <unistd.h>

#include <string>

#include "platform/startup.h"

namespace kestravon {

std::string executable_folder() {
  char path[PATH_MAX];
  // readlink writes no terminator; the length n bounds the string.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // Falling back to "." keeps chdir harmless.
  if (n <= 0) return ".";
  std::string folder(path, static_cast<std::size_t>(n));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return ".";
  // An executable in the root gives "/" rather than an empty path.
  return slash == 0 ? "/" : folder.substr(0, slash);
}

bool enter_executable_folder() {
  return chdir(executable_folder().c_str()) == 0;
}

}  // namespace kestravon
