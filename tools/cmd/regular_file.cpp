#include "tools/cmd/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestravon::cmd {

namespace {

// O_NONBLOCK: opening a FIFO must not wait for its other end before it is refused.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens `name` for writing, creating it when missing; `created` tells whether this
// call made it. A name that stands already (a link, FIFO or folder among them) is
// opened as it is, never created anew.
int open_for_writing(const std::string& name, bool& created) {
  for (;;) {
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666);
    if (fd >= 0 || errno != EEXIST) {
      created = fd >= 0;
      return fd;
    }
    fd = open(name.c_str(), O_WRONLY | kOpenFlags);
    // Removed between the two opens: missing once more, so it is created after all.
    if (fd >= 0 || errno != ENOENT) {
      created = false;
      return fd;
    }
  }
}

}  // namespace

bool is_read_only(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

int open_regular_file(const std::string& name, OpenFor purpose) {
  const bool writing = purpose == OpenFor::writing_from_empty;
  bool created = false;
  const int fd =
      writing ? open_for_writing(name, created) : open(name.c_str(), O_RDONLY | kOpenFlags);
  if (fd < 0) return -1;
  int error = 0;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (created) {
    // Windows never makes a new file read-only, whatever the umask took away: the
    // owner may write it, and the rest of its mode stays as the umask made it.
    if ((info.st_mode & S_IWUSR) == 0 && fchmod(fd, (info.st_mode & 07777) | S_IWUSR) != 0) {
      error = errno;
    }
  } else if (!S_ISREG(info.st_mode) || (writing && is_read_only(info))) {
    error = EACCES;
  } else if (writing && ftruncate(fd, 0) != 0) {
    error = errno;
  }
  if (error == 0) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace kestravon::cmd
