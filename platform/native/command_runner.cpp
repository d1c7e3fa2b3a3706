#include "platform/native/command_runner.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/native/command_process.h"
#include "platform/platform.h"

namespace kestravon {

namespace {

constexpr auto kEndingPoll = std::chrono::milliseconds(10);

}  // namespace

CommandRunner::CommandRunner(Requests& requests, std::string interpreter)
    : requests_(requests), interpreter_(std::move(interpreter)) {}

void CommandRunner::run_hidden(std::string_view command_line, int mode) {
  if (!may_start_after_waiting_for_any_exit()) return;
  if (!probed_) {
    // Once per run: can the interpreter be started at all? Its answer holds for
    // the rest of the run, whatever it is.
    probed_ = true;
    command_process::before_first_command();
    interpreter_present_ = !interpreter_.empty() && command_process::probe(interpreter_);
    // The check is no command: the end keys and the close are looked at while it runs.
    if (!may_start_after_waiting_for_any_exit()) return;
  }

  command_process::Process process = command_process::kNone;
  if (interpreter_present_) {
    // The interpreter is started by its full path, with /d and then everything after
    // the line's first blank, every further blank kept.
    std::string parameters = command_process::kNoAutoRun;
    const std::size_t blank = command_line.find(' ');
    if (blank != std::string_view::npos) parameters.append(command_line.substr(blank));
    process =
        command_process::start_interpreter(interpreter_, parameters, (mode & kRunHidden) != 0);
  } else {
    process = command_process::start_without_interpreter(command_line);
  }
  if (process == command_process::kNone) return;  // nothing started; not reported

  if (mode & kRunNoWait) {
    command_process::let_go(process);
    return;
  }
  // The count first: a command that the refresh thread sees running is this one or
  // a later one, so a changed count tells it that one has ended in between.
  requests_.commands_started.fetch_add(1);
  requests_.command_running.store(true);
  command_process::wait_for_end(process);
  requests_.command_running.store(false);
  // A close, Alt+F4 or Ctrl+Break during the command ends the program at this
  // step's boundary. While a command runs the refresh thread looks only every
  // 64 ms, and the next step would run long before that.
  await_exit_if_ending();
}

// A program that has begun its exit starts no new process. While an end request or
// a close stands, waits first, up to one pass of the refresh thread, until the exit
// has begun.
bool CommandRunner::may_start_after_waiting_for_any_exit() const {
  await_exit_if_ending();
  return !requests_.stop.load();
}

// Waits while an end request or a close stands until the refresh thread has begun
// the orderly exit, which it does within one pass once no command runs. Without
// this a command could start in the gap between two of its looks.
void CommandRunner::await_exit_if_ending() const {
  while ((requests_.end.load() || requests_.close.load()) && !requests_.stop.load())
    std::this_thread::sleep_for(kEndingPoll);
}

}  // namespace kestravon
