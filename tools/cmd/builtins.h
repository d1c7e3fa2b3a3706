// The interpreter's own commands: copy, del, vol and ver. Each works on the current
// folder, writes its report to standard output and its complaints to standard
// error, and returns the interpreter's exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestravon::cmd {

using Arguments = std::vector<std::string>;  // the words after the command word
using Builtin = int (*)(const Arguments&);

// The built-in command named by `word` (either case), or nullptr.
Builtin find_builtin(std::string_view word);

// copy <source> <target>: joins every regular file of the folder matching the source
// pattern, in name order and without the target itself, into the target: as text
// (each up to its first Ctrl+Z, one Ctrl+Z at the end) when the source has a
// wildcard, whole otherwise. A target that exists under another case is written
// under its own name; a read-only target is refused and left whole. Symbolic links
// are neither read nor written through.
int copy_command(const Arguments& args);
// del [/q] <pattern>...: deletes the matching files and symbolic links of the folder,
// without asking; read-only files stay.
int del_command(const Arguments& args);
// vol: the label and serial number of the volume that holds the current folder.
int vol_command(const Arguments& args);
// ver: the interpreter's version.
int ver_command(const Arguments& args);

}  // namespace kestravon::cmd
