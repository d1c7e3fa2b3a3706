// cmd: a small stand-in for the Windows command interpreter. Called as
// `cmd "/c <command>"`, it carries out one command in the current folder: its own
// copy, del, vol or ver, or else a program of the current folder or of PATH (the
// current folder first, as Windows looks for it), with standard output
// optionally redirected by "> file" into a file written from empty.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tools/cmd/builtins.h"
#include "tools/cmd/command_line.h"
#include "tools/cmd/existing_name.h"
#include "tools/cmd/regular_file.h"
#include "tools/cmd/run_program.h"

namespace {

// Opens /dev/null on the standard streams that the caller left closed, so that no
// file the interpreter opens takes one of their numbers: the redirection would close
// the file it has just put on standard output, and a report line or complaint meant
// for a closed stream would land in whatever file holds its number.
bool fill_closed_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR);  // the lowest free number: `fd`
    if (null != fd) {
      if (null >= 0) close(null);
      return false;
    }
  }
  return true;
}

// Sends standard output into `file`, created or emptied; a file that exists under
// another case is written under its own name. Only a regular file that is not
// read-only is written, never through a symbolic link.
bool redirect_output(const std::string& file) {
  std::fflush(stdout);
  const int fd = kestravon::cmd::open_regular_file(kestravon::cmd::existing_name(file),
                                                   kestravon::cmd::OpenFor::writing_from_empty);
  if (fd < 0) {
    std::fputs(errno == ENOENT || errno == ENOTDIR ? "The system cannot find the path specified.\n"
                                                   : "Access is denied.\n",
               stderr);
    return false;
  }
  const bool ok = dup2(fd, STDOUT_FILENO) >= 0;
  close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestravon::cmd;
  if (!fill_closed_standard_streams()) return 1;
  // The caller hands over everything after the interpreter's name as one argument;
  // several arguments are read as one text joined by blanks.
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  const auto command = command_after_switch(text);
  const auto parsed = command ? parse_command(*command) : std::nullopt;
  if (!parsed) {
    std::fputs("The syntax of the command is incorrect.\n", stderr);
    return 1;
  }
  if (parsed->redirected && !redirect_output(parsed->output_file)) return 1;
  if (parsed->words.empty()) return 0;

  if (const Builtin builtin = find_builtin(parsed->words[0])) {
    const int status = builtin(Arguments(parsed->words.begin() + 1, parsed->words.end()));
    return std::fflush(stdout) == 0 ? status : 1;
  }
  return run_program(parsed->words);
}
