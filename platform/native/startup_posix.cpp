/*
 * Finds the executable's folder through /proc/self/exe and makes it the current directory, keeping
 * errno for refuse_to_start's message when either step fails.
 */
#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/native/message_box.h"
#include "platform/native/startup.h"

namespace kestravon {

std::string executable_folder() {
  // readlink cuts the path off at the buffer's end without saying so: a result that
  // fills the buffer is read again into a larger one.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
    if (n <= 0) return {};
    // A length below the buffer's size means the whole path fit; 300 bytes read into 256 fill it,
    // so 512 is tried.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For "/prog" the slash is at 0, so the root "/" is kept rather than an empty folder.
  return slash == 0 ? "/" : path.substr(0, slash);
}

StartFolder enter_executable_folder() {
  StartFolder start;
  start.folder = executable_folder();
  if (start.folder.empty()) {
    // Kept for the message; set by readlink when that call failed.
    start.error = errno;
    return start;
  }
  start.entered = chdir(start.folder.c_str()) == 0;
  if (!start.entered) start.error = errno;
  return start;
}

void refuse_to_start(const StartFolder& start) {
  const std::string advice = "; copy it to a folder on a local drive and start it there";
  const std::string reason = std::string(" (") + std::strerror(start.error) + ")";
  fail_to_start(start.folder.empty()
                    ? "cannot find the folder that holds the program" + reason + advice
                    : "cannot run the scans in the folder that holds the program, \"" +
                          start.folder + "\"" + reason + advice);
}

}  // namespace kestravon
