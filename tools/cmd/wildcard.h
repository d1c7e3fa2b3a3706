// File name patterns as the Windows interpreter reads them: "*" stands for any run
// of characters, "?" for one character, and letters match in either case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestravon::cmd {

bool wildcard_match(std::string_view pattern, std::string_view name);

// The regular files of the current folder whose names match `pattern`, in name
// order with case folded (exact byte order between names that differ only in case).
std::vector<std::string> matching_files(std::string_view pattern);

}  // namespace kestravon::cmd
