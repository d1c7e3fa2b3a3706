// The hidden command runner's processes on POSIX systems: the interpreter is our
// own `cmd` beside the executable, started by its full path with no terminal input
// and the environment a Windows command gets from the program.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/native/command_process.h"
#include "platform/native/command_runner.h"
#include "platform/native/startup.h"

extern char** environ;

namespace kestravon {

namespace {

// The environment of a command: ours, with the command variables in place of any
// entries of the same names. Built for each start instead of changing our own
// environment, which setenv cannot do safely while other threads run. `own` keeps
// the added entries' text.
std::vector<char*> command_environment(std::vector<std::string>& own) {
  std::vector<char*> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    bool replaced = false;
    for (const command_process::CommandVariable& variable : command_process::kCommandVariables) {
      const std::size_t name = std::strlen(variable.name);
      if (std::strncmp(*entry, variable.name, name) == 0 && (*entry)[name] == '=') replaced = true;
    }
    if (!replaced) entries.push_back(*entry);
  }
  for (const command_process::CommandVariable& variable : command_process::kCommandVariables)
    own.push_back(std::string(variable.name) + '=' + variable.value);
  for (std::string& entry : own) entries.push_back(&entry[0]);
  entries.push_back(nullptr);
  return entries;
}

// Starts `program` with `parameters` as its one argument, reading from
// /dev/null, with no descriptor of ours but the standard ones, default signal
// handling, no blocked signal and the command environment. With `quiet`, its output
// goes to /dev/null too. Returns the child's id, or -1 when it could not be started.
pid_t start(const std::string& program, const std::string& parameters, bool quiet) {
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

  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(parameters.c_str()),
                          nullptr};
  std::vector<std::string> own_entries;
  std::vector<char*> environment = command_environment(own_entries);
  pid_t child = -1;
  if (error == 0) {
    error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(),
                        environment.data());
  }

  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

void wait_for(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

namespace command_process {

void before_first_command() {}  // the environment is built for each command

bool probe(const std::string& interpreter) {
  // Only a full path is taken, so that no program of the current folder or of PATH
  // stands in for the interpreter.
  if (interpreter.empty() || interpreter[0] != '/') return false;
  const pid_t child = start(interpreter, kCheckParameters, true);
  if (child <= 0) return false;
  wait_for(child);
  return true;
}

Process start_interpreter(const std::string& interpreter, const std::string& parameters, bool) {
  // A hidden command has no window: what it prints where no redirection takes it
  // goes nowhere. There is no window to show otherwise either.
  const pid_t child = start(interpreter, parameters, true);
  return child > 0 ? child : kNone;
}

// There is no second interpreter to fall back on.
Process start_without_interpreter(std::string_view) {
  return kNone;
}

void wait_for_end(Process process) {
  wait_for(static_cast<pid_t>(process));
}

// Collects a child that nobody waits for, so that it leaves no zombie behind.
void let_go(Process process) {
  const pid_t child = static_cast<pid_t>(process);
  try {
    std::thread([child] { wait_for(child); }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child stays a zombie until the program ends.
  }
}

}  // namespace command_process

std::string default_interpreter() {
  const std::string folder = executable_folder();
  if (folder.empty()) return {};  // no interpreter: no command runs
  return folder.back() == '/' ? folder + "cmd" : folder + "/cmd";
}

}  // namespace kestravon
