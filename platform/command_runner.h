// The hidden command runner: runs one command line with no visible window, in the
// current directory, and waits until it has ended. Its exit status is not
// collected and a failure to start is not reported.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace kestravon {

class CommandRunner {
 public:
  // `command_running` is raised while the driver thread waits for a command.
  // `interpreter` is the full path of the command interpreter.
  CommandRunner(std::atomic<bool>& command_running, std::string interpreter);

  // `mode`: kRunHidden and/or kRunNoWait (platform.h). The first word of the line
  // names the program (always the interpreter `cmd`); the rest of the line after
  // its first blank, every further blank kept, is handed over as its parameters.
  void run_hidden(std::string_view command_line, int mode);

 private:
  std::atomic<bool>& command_running_;
  bool probed_ = false;
  bool interpreter_present_ = false;
  std::string interpreter_;  // full path, never looked up where another could be planted
};

// The interpreter this build runs: the system's cmd.exe on Windows (from the
// system folder), our own stand-in `cmd` beside the executable elsewhere.
std::string default_interpreter();

}  // namespace kestravon
