/*
 * Finds the entry of the current folder that a name stands for when ASCII letters match in either
 * case. Among several such entries the smallest in byte order wins, so the pick does not hang on
 * listing order.
 */
#include "tools/cmd/existing_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace kestravon::cmd {

namespace {

char fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_folded(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

std::string existing_name(const std::string& name) {
  struct stat info;
  // Exact hits and names with a slash skip the listing.
  if (name.find('/') != std::string::npos || lstat(name.c_str(), &info) == 0) return name;
  std::string found;
  DIR* folder = opendir(".");
  if (folder == nullptr) return name;
  while (const dirent* entry = readdir(folder)) {
    const std::string candidate = entry->d_name;
    if (same_folded(candidate, name) && (found.empty() || candidate < found)) found = candidate;
  }
  closedir(folder);
  return found.empty() ? name : found;
}

}  // namespace kestravon::cmd
