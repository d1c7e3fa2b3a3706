#include "platform/cmd_folder.h"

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

template <typename Char>
bool runs_in(std::basic_string_view<Char> folder) {
  const std::size_t with_separator = utf16_length(folder) + (separator(folder.back()) ? 0 : 1);
  if (with_separator + kLongestFileName > kLongestPath) return false;
  // "\\?\" and "\\.\" lead into the system's namespace of devices: what follows
  // them is a drive ("\\?\C:\...") or the network ("\\?\UNC\server\share\...").
  // Any other path that starts with two separators names a network share.
  if (folder.size() >= 4 && separator(folder[0]) && separator(folder[1]) &&
      (folder[2] == '?' || folder[2] == '.') && separator(folder[3])) {
    folder.remove_prefix(4);
  }
  // A drive letter, its colon and a separator: a drive's root or a folder on it.
  return folder.size() >= 3 && drive_letter(folder[0]) && folder[1] == ':' && separator(folder[2]);
}

}  // namespace

bool cmd_can_run_in(std::string_view folder) {
  return !folder.empty() && runs_in(folder);
}

bool cmd_can_run_in(std::wstring_view folder) {
  return !folder.empty() && runs_in(folder);
}

}  // namespace kestravon
