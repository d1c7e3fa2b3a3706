// The hidden command runner: runs one command line with no visible window, in the
// current directory, and waits until it has ended. Its exit status is not
// collected and a failure to start is not reported.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen/requests.h"

namespace kestravon {

class CommandRunner {
 public:
  // `requests`: while the driver thread waits for a command the runner counts it
  // and raises command running, and once the program has begun to end it starts
  // nothing more. `interpreter` is the full path of the command interpreter.
  CommandRunner(Requests& requests, std::string interpreter);

  // `mode`: kRunHidden and/or kRunNoWait (platform.h). The line's first word is
  // always `cmd`: the interpreter is started by its full path, never looked up by
  // that word, and gets as its parameters /d (no AutoRun commands first) followed by
  // the rest of the line from its first blank, every blank kept: "cmd /c  vol"
  // hands over "/d /c  vol".
  void run_hidden(std::string_view command_line, int mode);

 private:
  // Whether a process may start; can wait up to one pass of the refresh thread.
  bool may_start_after_waiting_for_any_exit() const;
  // While an end request or a close stands, waits until the exit has begun.
  void await_exit_if_ending() const;

  Requests& requests_;
  bool probed_ = false;
  bool interpreter_present_ = false;
  std::string interpreter_;  // full path, never looked up where another could be planted
};

// The interpreter this build runs: the system's cmd.exe on Windows (from the
// system folder), our own stand-in `cmd` beside the executable elsewhere.
std::string default_interpreter();

}  // namespace kestravon
