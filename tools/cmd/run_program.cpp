/*
 * Resolves a command word to an executable file and replaces the process with it. A word with a
 * slash is taken as given; otherwise ./word is tried, then each nonempty PATH entry in order, with
 * the system default path when PATH is unset.
 */
#include "tools/cmd/run_program.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestravon::cmd {

namespace {

bool is_executable_file(const std::string& path) {
  struct stat info;
  // stat follows links, so a link to a regular file counts, and access asks whether this user may
  // execute it.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string search_path() {
  if (const char* path = std::getenv("PATH")) return path;
  const std::size_t size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string fallback(size, '\0');
  confstr(_CS_PATH, fallback.data(), size);
  // The size confstr reports counts the terminating null, which is cut off here; a size of 14
  // leaves 13 characters.
  fallback.resize(size - 1);
  return fallback;
}

}  // namespace

std::string find_program(const std::string& word) {
  if (word.empty()) return {};
  if (word.find('/') != std::string::npos) return is_executable_file(word) ? word : std::string();
  // As Windows' interpreter does: the current folder first, unless the environment
  // holds NoDefaultCurrentDirectoryInExePath (with any value, even an empty one).
  if (std::getenv("NoDefaultCurrentDirectoryInExePath") == nullptr) {
    const std::string here = "./" + word;
    if (is_executable_file(here)) return here;
  }
  const std::string path = search_path();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      const std::string candidate = path.substr(start, end - start) + "/" + word;
      if (is_executable_file(candidate)) return candidate;
    }
    // Past the last entry, start becomes path.size() + 1 and the loop ends; a trailing colon
    // yields an empty entry that is skipped.
    start = end + 1;
  }
  return {};
}

int run_program(const std::vector<std::string>& words) {
  const std::string program = find_program(words[0]);
  if (program.empty()) {
    std::fprintf(stderr,
                 "'%s' is not recognized as an internal or external command,\n"
                 "operable program or batch file.\n",
                 words[0].c_str());
    return 9009;
  }
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // Output still sitting in stdio buffers is flushed here because execv discards those buffers.
  std::fflush(nullptr);
  execv(program.c_str(), argv.data());
  std::fprintf(stderr, "'%s' cannot be run: %s\n", words[0].c_str(), std::strerror(errno));
  return 1;
}

}  // namespace kestravon::cmd
