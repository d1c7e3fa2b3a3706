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

// The folder to make the current directory for the commands: `folder` itself when
// it is a full path on a drive ("C:\Tools", "C:\", also with forward slashes), or
// the drive path that follows a prefix "\\?\", "\\.\" or "\??\" ("\\?\C:\Tools"
// gives "C:\Tools"); in either case only when the folder, a separator and
// kLongestFileName characters fit kLongestPath. Empty for a network folder
// ("\\server\share\...", "\\?\UNC\server\share\..."), any other prefixed path
// ("\\?\Volume{...}\..."), a longer path and anything else. The result is a part
// of `folder`, which is UTF-8, or UTF-16 (UTF-32 where wchar_t has 32 bits).
std::string_view cmd_folder(std::string_view folder);
std::wstring_view cmd_folder(std::wstring_view folder);

// A folder in the form in which two names of it are compared (case-blind, as
// Windows compares names): every separator a backslash, without a trailing one
// except a drive root's ("C:/Tools/" gives "C:\Tools", "C:/" gives "C:\").
// A blank or a dot at the end of the last name stays: "C:\trail " is not "C:\trail".
std::string folder_as_compared(std::string_view folder);
std::wstring folder_as_compared(std::wstring_view folder);

}  // namespace kestravon
