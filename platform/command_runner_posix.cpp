// The hidden command runner on POSIX systems: the interpreter is our own `cmd`
// beside the executable, started by its full path with no terminal input.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/command_runner.h"
#include "platform/platform.h"
#include "platform/startup.h"

extern char** environ;

namespace kestravon {

namespace {

// Starts `program` with `parameters` (when given) as its one argument, reading from
// /dev/null, with no descriptor of ours but the standard ones, default signal
// handling and no blocked signal. With `quiet`, its output goes to /dev/null too.
// Returns the child's id, or -1 when it could not be started.
pid_t start(const std::string& program, const std::string* parameters, bool quiet) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (error == 0 && quiet) {
    error = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (error == 0)
      error = posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
  if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &all);
  if (error == 0) {
    error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  if (parameters != nullptr) argv.push_back(const_cast<char*>(parameters->c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  if (error == 0)
    error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);

  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

void wait_for(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Collects a child that nobody waits for, so that it leaves no zombie behind.
void reap_later(pid_t child) {
  try {
    std::thread([child] { wait_for(child); }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child stays a zombie until the program ends.
  }
}

}  // namespace

CommandRunner::CommandRunner(std::atomic<bool>& command_running, std::string interpreter)
    : command_running_(command_running), interpreter_(std::move(interpreter)) {}

void CommandRunner::run_hidden(std::string_view command_line, int mode) {
  if (!probed_) {
    // Once per run: can the interpreter be started at all? Only a full path is
    // taken, so that no program of the current folder or of PATH stands in for it.
    probed_ = true;
    if (!interpreter_.empty() && interpreter_[0] == '/') {
      const std::string probe = "/c ver";
      const pid_t child = start(interpreter_, &probe, true);
      if (child > 0) {
        wait_for(child);
        interpreter_present_ = true;
      }
    }
  }
  // Without the interpreter there is nothing else to start the line with.
  if (!interpreter_present_) return;

  // The first word names the interpreter; everything after the first blank, every
  // further blank kept, is its parameter.
  const std::size_t blank = command_line.find(' ');
  const std::string parameters =
      blank == std::string_view::npos ? std::string() : std::string(command_line.substr(blank + 1));
  // A hidden command has no window: what it prints where no redirection takes it
  // goes nowhere.
  const pid_t child =
      start(interpreter_, blank == std::string_view::npos ? nullptr : &parameters, true);
  if (child <= 0) return;

  if (mode & kRunNoWait) {
    reap_later(child);
    return;
  }
  command_running_.store(true);
  wait_for(child);
  command_running_.store(false);
}

std::string default_interpreter() {
  const std::string folder = executable_folder();
  if (folder.empty()) return {};  // no interpreter: no command runs
  return folder.back() == '/' ? folder + "cmd" : folder + "/cmd";
}

}  // namespace kestravon
