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
#include "tools/cmd/run_program.h"

namespace {

// Sends standard output into `file`, created or emptied.
bool redirect_output(const std::string& file) {
  std::fflush(stdout);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
