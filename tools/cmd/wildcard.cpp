/*
 * matching_files lists the current folder and keeps the entries that wildcard_match accepts and
 * that lstat shows as regular files or, when asked, links. It then sorts them with folded_less,
 * which compares case-folded bytes and falls back to exact order, so names that fold alike keep a
 * fixed sequence.
 */
#include "tools/cmd/wildcard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace kestravon::cmd {

namespace {

char fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool folded_less(const std::string& a, const std::string& b) {
  const auto less = [](char x, char y) {
    return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
  // Only names equal after folding reach here, such as "abc" and "ABC", and exact order puts "ABC"
  // first.
  return a < b;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;  // position after the last "*" seen
  std::size_t resume = 0;                     // where the name goes on after that "*"
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> matching_files(std::string_view pattern, Links links) {
  std::vector<std::string> names;
  DIR* folder = opendir(".");
  if (folder == nullptr) return names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !wildcard_match(pattern, name)) continue;
    struct stat info;
    if (lstat(name.c_str(), &info) != 0) continue;
    if (S_ISREG(info.st_mode) || (links == Links::included && S_ISLNK(info.st_mode))) {
      names.push_back(name);
    }
  }
  closedir(folder);
  std::sort(names.begin(), names.end(), folded_less);
  return names;
}

}  // namespace kestravon::cmd
