// Opening a file of the folder only when it is a regular file. A name that is a
// symbolic link is refused rather than followed, so that nothing is read or written
// outside the folder through it, and a FIFO or device is refused at once instead of
// waiting for a reader or writer at its other end.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kestravon::cmd {

// A read-only file, as Windows has them: a regular file that its owner may not
// write. The permission bits decide, not an attempt to write, since root may write
// any file; Windows neither writes nor deletes such a file.
bool is_read_only(const struct stat& info);

enum class OpenFor {
  reading,
  // Created when missing, and then never read-only: its owner may write it whatever
  // the umask took away, as Windows never makes a new file read-only. A file that
  // stood before is emptied once known to be a regular file that is not read-only.
  writing_from_empty,
};

// The open descriptor (blocking, close-on-exec), or -1 with errno set: ELOOP for a
// symbolic link, EACCES for anything else that is not a regular file and for a
// read-only file opened for writing.
int open_regular_file(const std::string& name, OpenFor purpose);

}  // namespace kestravon::cmd
