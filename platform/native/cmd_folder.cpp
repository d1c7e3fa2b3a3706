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

// "UNC" and a separator: the network, after a prefix ("\\?\UNC\server\share"); Wine
// also names a network folder so without one.
template <typename Char>
bool unc(std::basic_string_view<Char> path) {
  return path.size() >= 4 && (path[0] == 'U' || path[0] == 'u') &&
         (path[1] == 'N' || path[1] == 'n') && (path[2] == 'C' || path[2] == 'c') &&
         separator(path[3]);
}

template <typename Char>
CmdFolder<Char> runs_in(std::basic_string_view<Char> folder) {
  CmdFolder<Char> result;
  result.folder = folder;
  std::basic_string_view<Char> path = folder;
  const bool prefixed = namespace_prefix(path);
  if (prefixed) path.remove_prefix(4);
  // Two separators first: a network share ("\\server\share", "\\C:\Tools" too).
  if (unc(path) || (!prefixed && path.size() >= 2 && separator(path[0]) && separator(path[1]))) {
    result.rule = FolderRule::kNetwork;
    return result;
  }
  // A drive letter, its colon and a separator: a drive's root or a folder on it.
  // Any other path is no folder for the interpreter.
  if (path.size() < 3 || !drive_letter(path[0]) || path[1] != ':' || !separator(path[2])) {
    result.rule = FolderRule::kNoDrive;
    return result;
  }
  result.folder = path;
  const std::size_t with_separator = utf16_length(path) + (separator(path.back()) ? 0 : 1);
  if (with_separator + kLongestFileName > kLongestPath) result.rule = FolderRule::kTooLong;
  return result;
}

template <typename Char>
bool blank_or_dot_at_end(std::basic_string_view<Char> folder) {
  while (!folder.empty() && separator(folder.back())) folder.remove_suffix(1);
  return !folder.empty() && (folder.back() == ' ' || folder.back() == '.');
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

CmdFolder<char> cmd_folder(std::string_view folder) {
  return runs_in(folder);
}

CmdFolder<wchar_t> cmd_folder(std::wstring_view folder) {
  return runs_in(folder);
}

bool ends_in_blank_or_dot(std::string_view folder) {
  return blank_or_dot_at_end(folder);
}

bool ends_in_blank_or_dot(std::wstring_view folder) {
  return blank_or_dot_at_end(folder);
}

std::string refusal_text(std::string_view folder, FolderRule rule, int error) {
  const std::string local_drive = "folder on a local drive";
  if (folder.empty()) {
    return "KESTRAVON cannot find the folder that holds it.\n\nCopy KESTRAVON.EXE to a " +
           local_drive + " and start it there.";
  }
  std::string reason;
  std::string instead = "a " + local_drive;
  switch (rule) {
    case FolderRule::kNetwork:
      reason = "It is a network folder.";
      break;
    case FolderRule::kNoDrive:
      reason = "Its path names no drive.";
      break;
    case FolderRule::kTooLong:
      reason = "Its path has " + std::to_string(utf16_length(folder)) +
               " characters; the scans need a path of at most " + std::to_string(kLongestFolder) +
               ".";
      instead = "a folder with a shorter path";
      break;
    case FolderRule::kEndsInBlankOrDot:
      reason =
          "Its name ends in a blank or a dot, and Windows would take it for the folder named "
          "without them.";
      instead = "a folder whose name ends in neither";
      break;
    case FolderRule::kNotEntered:
      reason = "Windows cannot make it the current folder (error " + std::to_string(error) + ").";
      instead = "another " + local_drive;
      break;
    case FolderRule::kServes:  // refused for no rule of its own
    case FolderRule::kOtherEntered:
      reason = "Windows made another folder the current one in its place.";
      instead = "another " + local_drive;
      break;
  }
  return "KESTRAVON cannot run its scans in the folder that holds it:\n\"" + std::string(folder) +
         "\"\n\n" + reason + "\n\nCopy KESTRAVON.EXE to " + instead + " and start it there.";
}

std::string folder_as_compared(std::string_view folder) {
  return as_compared(folder);
}

std::wstring folder_as_compared(std::wstring_view folder) {
  return as_compared(folder);
}

}  // namespace kestravon
