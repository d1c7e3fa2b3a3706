// File names as the Windows interpreter reads them, where letters match in either
// case: patterns, in which "*" stands for any run of characters and "?" for one
// character, and the names of files that may already exist under another case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestravon::cmd {

bool wildcard_match(std::string_view pattern, std::string_view name);

// Whether a listing takes symbolic links besides regular files. A link is taken as
// the link itself and never followed.
enum class Links { skipped, included };

// The regular files of the current folder whose names match `pattern`, and its
// symbolic links too when `links` says so, in name order with case folded (exact
// byte order between names that differ only in case). Folders, FIFOs, devices and
// sockets are never taken.
std::vector<std::string> matching_files(std::string_view pattern, Links links = Links::skipped);

// The name under which the current folder holds `name` in either case: the name
// itself when it is there as written (or holds a "/", or nothing matches), and
// otherwise the first matching entry in byte order. Any kind of entry counts, so
// that a link, FIFO or folder found this way is refused as if named exactly.
std::string existing_name(const std::string& name);

}  // namespace kestravon::cmd
