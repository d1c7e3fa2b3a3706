// File name patterns as the Windows interpreter reads them, where letters match in
// either case, "*" stands for any run of characters and "?" for one character; and
// the listing of the files of the current folder that a pattern matches.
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

}  // namespace kestravon::cmd
