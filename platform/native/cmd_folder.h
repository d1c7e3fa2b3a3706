// Which folder the Windows command interpreter can take as its current directory
// for the scans. Windows' `cmd` refuses a network (UNC) current directory and runs
// its commands in the Windows folder instead; it may take a current directory that
// keeps a prefix of the system's namespaces ("\\?\C:\...") for a network path too.
// And the files the commands write there must fit the classic path limit: `cmd`
// creates no file whose full path is longer, and a folder longer than the limit
// cannot even be a current directory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestravon {

// The classic path limit in characters (16-bit units): a 260-character buffer
// less its end mark.
constexpr std::size_t kLongestPath = 259;
// The longest name of a file the commands write: "kvon-sysinfo.txt".
constexpr std::size_t kLongestFileName = 16;

// The longest folder the scans can run in: with a separator and kLongestFileName
// characters it fits kLongestPath.
constexpr std::size_t kLongestFolder = kLongestPath - kLongestFileName - 1;

// Which rule of the interpreter's a folder breaks, if any.
enum class FolderRule {
  // A full path on a drive that fits: the scans can run there.
  kServes,
  // A network folder: "\\server\share\...", "\\?\UNC\server\share\..." and
  // "UNC\server\share\..." (as Wine names one).
  kNetwork,
  // Any other path that names no folder on a drive: "\\?\Volume{...}\...", "C:Tools".
  kNoDrive,
  // Longer than kLongestFolder characters.
  kTooLong,
  // Not entered as it is: its last name ends in a blank or a dot.
  kEndsInBlankOrDot,
  // The system could not make it the current directory.
  kNotEntered,
  // The current directory read back is another folder.
  kOtherEntered,
};

// What the rules make of a folder. cmd_folder() gives kServes and the three rules
// after it; the last three come only when the system tries to enter the folder.
template <typename Char>
struct CmdFolder {
  FolderRule rule = FolderRule::kServes;
  // For a path on a drive (kServes, kTooLong), the drive path that follows a prefix
  // "\\?\", "\\.\" or "\??\" ("\\?\C:\Tools" gives "C:\Tools"); otherwise the folder as
  // given. A part of the folder given.
  std::basic_string_view<Char> folder;
};

// Whether the interpreter can take `folder` as its current directory for the scans:
// only when it is a full path on a drive ("C:\Tools", "C:\", also with forward
// slashes, maybe after a prefix that is stripped) and that path, a separator and
// kLongestFileName characters fit kLongestPath. `folder` is UTF-8, or UTF-16 (UTF-32
// where wchar_t has 32 bits).
CmdFolder<char> cmd_folder(std::string_view folder);
CmdFolder<wchar_t> cmd_folder(std::wstring_view folder);

// Whether the last name of `folder` ends in a blank or a dot (a trailing separator
// aside): Windows drops them when it enters the folder, and enters the folder so
// named without them ("C:\trail" for "C:\trail ") or fails when there is none.
bool ends_in_blank_or_dot(std::string_view folder);
bool ends_in_blank_or_dot(std::wstring_view folder);

// The text of the box that refuses to start in `folder` (UTF-8, as cmd_folder()
// gives it; empty when the executable's folder could not be had) for breaking
// `rule`: the folder in quotes, so that a trailing blank shows, the rule it breaks
// and what to do instead. `error` is the system's error number for kNotEntered.
std::string refusal_text(std::string_view folder, FolderRule rule, int error);

// A folder in the form in which two names of it are compared (case-blind, as
// Windows compares names): every separator a backslash, without a trailing one
// except a drive root's ("C:/Tools/" gives "C:\Tools", "C:/" gives "C:\").
// A blank or a dot at the end of the last name stays: "C:\trail " is not "C:\trail".
std::string folder_as_compared(std::string_view folder);
std::wstring folder_as_compared(std::wstring_view folder);

}  // namespace kestravon
