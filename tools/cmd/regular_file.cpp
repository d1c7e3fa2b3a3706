#include "tools/cmd/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestravon::cmd {

bool is_read_only(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

int open_regular_file(const std::string& name, OpenFor purpose) {
  const int access = purpose == OpenFor::reading ? O_RDONLY : O_WRONLY | O_CREAT;
  // O_NONBLOCK: opening a FIFO must not wait for its other end before it is refused.
  const int fd = open(name.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  int error = 0;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode) ||
             (purpose == OpenFor::writing_from_empty && is_read_only(info))) {
    error = EACCES;
  } else if (purpose == OpenFor::writing_from_empty && ftruncate(fd, 0) != 0) {
    error = errno;
  } else {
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
