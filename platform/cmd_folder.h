// Whether a folder can be the current directory of the Windows command interpreter
// for the scans. Windows' `cmd` refuses a network (UNC) current directory and runs
// its commands in the Windows folder instead. And the files the commands write there
// must fit the classic path limit: `cmd` creates no file whose full path is longer,
// and a folder longer than the limit cannot even be a current directory.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestravon {

// The classic path limit in characters (16-bit units): a 260-character buffer
// less its end mark.
constexpr std::size_t kLongestPath = 259;
// The longest name of a file the commands write: "kvon-sysinfo.txt".
constexpr std::size_t kLongestFileName = 16;

// True for a full path on a drive ("C:\Tools", "C:\", also written "\\?\C:\Tools"
// or with forward slashes) short enough that the folder, a separator and
// kLongestFileName characters fit kLongestPath; false for a network folder
// ("\\server\share\...", "\\?\UNC\server\share\..."), a longer path and anything
// else. `folder` is UTF-8, or UTF-16 (UTF-32 where wchar_t has 32 bits).
bool cmd_can_run_in(std::string_view folder);
bool cmd_can_run_in(std::wstring_view folder);

}  // namespace kestravon
