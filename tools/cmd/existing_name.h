// The name under which a file of the current folder stands, where names match in
// either case as on Windows.
#pragma once

#include <string>

namespace kestravon::cmd {

// The name under which the current folder holds `name` in either case: the name
// itself when it is there as written (or holds a "/", or nothing matches), and
// otherwise the first matching entry in byte order. Any kind of entry counts, so
// that a link, FIFO or folder found this way is refused as if named exactly.
std::string existing_name(const std::string& name);

}  // namespace kestravon::cmd
