// Opening a file of the folder only when it is a regular file. A name that is a
// symbolic link is refused rather than followed, so that nothing is read or written
// outside the folder through it, and a FIFO or device is refused at once instead of
// waiting for a reader or writer at its other end.
#pragma once

#include <string>

namespace kestravon::cmd {

enum class OpenFor {
  reading,
  writing_from_empty,  // created when missing, emptied once known to be a regular file
};

// The open descriptor (blocking, close-on-exec), or -1 with errno set: ELOOP for a
// symbolic link, EACCES for anything else that is not a regular file.
int open_regular_file(const std::string& name, OpenFor purpose);

}  // namespace kestravon::cmd
