// The system's part of the hidden command runner: starting the interpreter and
// awaiting its processes. One file for each system; command_runner.cpp holds what
// both share (the probe once per run, the split at the first blank, the command
// running flag).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestravon::command_process {

// What every command finds in its environment, on every system:
// - COPYCMD=/Y: the join's `copy` replaces an existing result file. Run by `cmd /c`,
//   Windows' copy asks before it overwrites a file unless COPYCMD says /Y, and a
//   hidden command that waits for an answer would never end.
// - NoDefaultCurrentDirectoryInExePath: `cmd` looks for a utility in the current
//   folder, the executable's, before PATH unless this variable exists (whatever its
//   value): a systeminfo.bat planted beside the executable would otherwise run,
//   with the user's rights, in place of the system's utility.
struct CommandVariable {
  const char* name;
  const char* value;
};
inline constexpr CommandVariable kCommandVariables[] = {
    {"COPYCMD", "/Y"}, {"NoDefaultCurrentDirectoryInExePath", "1"}};

// The interpreter's first parameter, ahead of the rest of every command line and of
// the check: Windows' cmd runs the commands of the registry's AutoRun values before
// the line unless it is given /d. An AutoRun such as `cd /d %USERPROFILE%` would move
// every scan command, the join and the deletion of "*.$tmp" included, into another
// folder.
inline constexpr char kNoAutoRun[] = "/d";

// What the check hands the interpreter: it can be started when this ends.
inline constexpr char kCheckParameters[] = "/d /c ver";

// A started process; kNone when nothing could be started.
using Process = std::intptr_t;
constexpr Process kNone = 0;

// Once, before the first command: what the commands' environment and the calling
// thread need.
void before_first_command();

// Starts the interpreter with kCheckParameters, without a window, and waits for its end.
// True when it could be started.
bool probe(const std::string& interpreter);

// Starts the interpreter with `parameters`, its window hidden when `hidden` is set,
// in the current directory.
Process start_interpreter(const std::string& interpreter, const std::string& parameters,
                          bool hidden);

// Starts the whole command line some other way when the interpreter cannot be
// started; kNone where the system has no such way.
Process start_without_interpreter(std::string_view command_line);

// Waits without a time limit until the process has ended, and lets it go.
void wait_for_end(Process process);

// Lets a process go that nobody waits for.
void let_go(Process process);

}  // namespace kestravon::command_process
