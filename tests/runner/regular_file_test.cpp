// Opening only regular files, as the interpreter's redirection and join do.
#include "tools/cmd/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/runner/scratch_folder.h"

namespace kestravon::test {
namespace {

using cmd::open_regular_file;
using cmd::OpenFor;
using RegularFile = ScratchFolder;

// Sets the process's umask for as long as it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
  ~ScopedUmask() { umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t saved_;
};

TEST_F(RegularFile, OpensOnlyRegularFilesNeverThroughALink) {
  write_file("file.txt", "content\n");
  write_file(side_ + "/outside.txt", "outside\n");
  symlink((side_ + "/outside.txt").c_str(), "link.txt");
  symlink((side_ + "/created.txt").c_str(), "dangling.txt");
  // The FIFO is held open at both ends, so that opening it could not wait even
  // without O_NONBLOCK (the interpreter's tests show that it never waits).
  mkfifo("fifo.txt", 0644);
  const int fifo = open("fifo.txt", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fifo, 0);
  mkdir("folder.txt", 0755);
  write_file("read-only.txt", "kept\n");
  chmod("read-only.txt", 0444);
  struct Case {
    const char* name;
    OpenFor purpose;
    int error;  // 0: opened
  };
  const Case cases[] = {
      {"file.txt", OpenFor::reading, 0},
      {"link.txt", OpenFor::reading, ELOOP},
      {"fifo.txt", OpenFor::reading, EACCES},
      {"folder.txt", OpenFor::reading, EACCES},
      {"missing.txt", OpenFor::reading, ENOENT},
      {"link.txt", OpenFor::writing_from_empty, ELOOP},
      {"dangling.txt", OpenFor::writing_from_empty, ELOOP},
      {"fifo.txt", OpenFor::writing_from_empty, EACCES},
      {"folder.txt", OpenFor::writing_from_empty, EISDIR},
      {"read-only.txt", OpenFor::writing_from_empty, EACCES},
      {"file.txt", OpenFor::writing_from_empty, 0},
      {"new.txt", OpenFor::writing_from_empty, 0},
  };
  for (const Case& c : cases) {
    const bool writing = c.purpose == OpenFor::writing_from_empty;
    const std::string what = std::string(c.name) + (writing ? " for writing" : " for reading");
    errno = 0;
    const int fd = open_regular_file(c.name, c.purpose);
    const int error = errno;
    if (c.error != 0) {
      EXPECT_EQ(fd, -1) << what;
      EXPECT_EQ(error, c.error) << what;
      if (fd >= 0) close(fd);
      continue;
    }
    ASSERT_GE(fd, 0) << what;
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << what;
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << what;
    close(fd);
    EXPECT_EQ(read_file(c.name), writing ? "" : "content\n") << what;
  }
  close(fifo);
  EXPECT_EQ(read_file(side_ + "/outside.txt"), "outside\n");
  EXPECT_EQ(read_file("read-only.txt"), "kept\n");
  EXPECT_FALSE(exists(side_ + "/created.txt"));
}

TEST_F(RegularFile, AFileItCreatesIsNeverReadOnlyWhateverTheUmask) {
  // Under a umask that takes away the owner's write bit, a new file still gets it
  // and keeps the rest of what the umask left; a file that was read-only before
  // stays refused and whole.
  write_file("read-only.txt", "kept\n");
  chmod("read-only.txt", 0444);
  struct Case {
    mode_t mask;
    mode_t mode;  // of the new file
  };
  for (const Case& c : {Case{0222, 0644}, Case{0277, 0600}, Case{0022, 0644}}) {
    char what[16];
    std::snprintf(what, sizeof what, "umask %04o", static_cast<unsigned>(c.mask));
    std::remove("new.txt");
    int fd = -1;
    int refused = -1;
    int error = 0;
    {
      const ScopedUmask mask(c.mask);
      fd = open_regular_file("new.txt", OpenFor::writing_from_empty);
      errno = 0;
      refused = open_regular_file("read-only.txt", OpenFor::writing_from_empty);
      error = errno;
    }
    EXPECT_EQ(refused, -1) << what;
    EXPECT_EQ(error, EACCES) << what;
    if (refused >= 0) close(refused);
    ASSERT_GE(fd, 0) << what;
    EXPECT_EQ(write(fd, "x", 1), 1) << what;
    close(fd);
    struct stat info;
    ASSERT_EQ(stat("new.txt", &info), 0) << what;
    EXPECT_EQ(info.st_mode & 07777, c.mode) << what;
  }
  EXPECT_EQ(read_file("read-only.txt"), "kept\n");
}

}  // namespace
}  // namespace kestravon::test
