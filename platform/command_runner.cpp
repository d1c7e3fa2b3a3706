#include "platform/command_runner.h"

#include <utility>

#include "platform/command_process.h"
#include "platform/platform.h"

namespace kestravon {

CommandRunner::CommandRunner(std::atomic<bool>& command_running, std::string interpreter)
    : command_running_(command_running), interpreter_(std::move(interpreter)) {}

void CommandRunner::run_hidden(std::string_view command_line, int mode) {
  if (!probed_) {
    // Once per run: can the interpreter be started at all? Its answer holds for
    // the rest of the run, whatever it is.
    probed_ = true;
    command_process::before_first_command();
    interpreter_present_ = !interpreter_.empty() && command_process::probe(interpreter_);
  }

  command_process::Process process = command_process::kNone;
  if (interpreter_present_) {
    // The first word names the interpreter, which is started by its full path;
    // everything after the first blank, every further blank kept, is its parameters.
    const std::size_t blank = command_line.find(' ');
    const std::string parameters = blank == std::string_view::npos
                                       ? std::string()
                                       : std::string(command_line.substr(blank + 1));
    process = command_process::start_interpreter(
        interpreter_, blank == std::string_view::npos ? nullptr : &parameters,
        (mode & kRunHidden) != 0);
  } else {
    process = command_process::start_without_interpreter(command_line);
  }
  if (process == command_process::kNone) return;  // nothing started; not reported

  if (mode & kRunNoWait) {
    command_process::let_go(process);
    return;
  }
  command_running_.store(true);
  command_process::wait_for_end(process);
  command_running_.store(false);
}

}  // namespace kestravon
