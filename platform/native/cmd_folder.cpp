#include "platform/native/cmd_folder.h"

namespace kestravon {

namespace {

template <typename Char>
bool separator(Char c) {
  return c == '\\' || c == '/';
}

template <typename Char>
bool drive_letter(Char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length in UTF-16 units, as Windows counts it.
std::size_t utf16_length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++n;  // each character's first byte
    if (byte >= 0xF0) ++n;           // beyond the first plane: two units
  }
  return n;
}

// The same for wide characters: 16 bits on Windows, 32 elsewhere.
template <typename Char>
std::size_t utf16_length(std::basic_string_view<Char> text) {
  std::size_t n = text.size();
  if constexpr (sizeof(Char) > 2) {
    for (Char c : text) {
      if (static_cast<unsigned long>(c) > 0xFFFF) ++n;  // a pair of units in UTF-16
    }
  }
  return n;
}

// "\\?\" and "\\.\" lead into the system's namespace of devices, "\??\" into that of
// its objects: what follows them is a drive ("\\?\C:\...") or anything else the
// system names, the network included ("\\?\UNC\server\share\...").
template <typename Char>
bool namespace_prefix(std::basic_string_view<Char> path) {
  if (path.size() < 4 || !separator(path[0]) || !separator(path[3])) return false;
  return (separator(path[1]) && (path[2] == '?' || path[2] == '.')) ||
         (path[1] == '?' && path[2] == '?');
}

template <typename Char>
std::basic_string_view<Char> runs_in(std::basic_string_view<Char> folder) {
  if (namespace_prefix(folder)) {
    folder.remove_prefix(4);
    if (folder.size() < 2 || !drive_letter(folder[0]) || folder[1] != ':') return {};
  }
  // A drive letter, its colon and a separator: a drive's root or a folder on it.
  // Any other path, one that starts with two separators included (a network share),
  // is no folder for the interpreter.
  if (folder.size() < 3 || !drive_letter(folder[0]) || folder[1] != ':' || !separator(folder[2])) {
    return {};
  }
  const std::size_t with_separator = utf16_length(folder) + (separator(folder.back()) ? 0 : 1);
  if (with_separator + kLongestFileName > kLongestPath) return {};
  return folder;
}

template <typename Char>
std::basic_string<Char> as_compared(std::basic_string_view<Char> folder) {
  std::basic_string<Char> result(folder);
  for (Char& c : result) {
    if (separator(c)) c = '\\';
  }
  while (result.size() > 1 && result.back() == '\\' && result[result.size() - 2] != ':') {
    result.pop_back();
  }
  return result;
}

}  // namespace

std::string_view cmd_folder(std::string_view folder) {
  return runs_in(folder);
}

std::wstring_view cmd_folder(std::wstring_view folder) {
  return runs_in(folder);
}

std::string folder_as_compared(std::string_view folder) {
  return as_compared(folder);
}

std::wstring folder_as_compared(std::wstring_view folder) {
  return as_compared(folder);
}

}  // namespace kestravon
