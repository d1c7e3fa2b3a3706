/*
 * Implements a test platform in which each Platform operation appends a text record to calls, and
 * the drawing operations also update the TextScreen so that tests can read its rows back.
 * input_line serves the queued answers in order and snapshots the screen at each prompt. When no
 * answer is left it sets stopped, which stop_requested then reports. end_program throws
 * ProgramEnded, and run catches it, so the end of run_main_module hands control back to the test.
 */
#include "recording_platform.h"

#include "driver/main_module.h"
#include "screen_rows.h"

namespace kestravon::test_support {

void RecordingPlatform::set_window_title(std::string_view title) {
  calls.push_back("title " + std::string(title));
}

void RecordingPlatform::clear_screen(int method, int colour, int mask) {
  calls.push_back("clear " + std::to_string(method) + " " + std::to_string(colour) + " " +
                  std::to_string(mask));
  screen.clear();
}

void RecordingPlatform::set_color(unsigned foreground, unsigned background, unsigned border,
                                  int mask) {
  calls.push_back("colour " + std::to_string(foreground) + " " + std::to_string(background) + " " +
                  std::to_string(border) + " " + std::to_string(mask));
  screen.set_colours(foreground, background, mask);
}

void RecordingPlatform::fit_text(std::string_view text) {
  calls.push_back("fit " + std::string(text));
  screen.fit_text(text);
}

void RecordingPlatform::print_text(std::string_view text, bool line_end) {
  calls.push_back("print" + std::string(line_end ? "+ " : " ") + std::string(text));
  screen.print_text(text, line_end);
}

void RecordingPlatform::input_line(std::string& variable, bool line_end) {
  calls.push_back("input");
  // The snapshot is taken before the answer is echoed, so it shows the prompt as the program
  // printed it.
  screens_at_prompt.push_back(rows());
  variable.clear();
  // With no answer left, the variable stays empty and stopped makes stop_requested return true, as
  // a window closed during the prompt would.
  if (answers.empty()) {
    stopped = true;
    return;
  }
  variable = answers.front();
  answers.pop_front();
  // The answer is echoed without a line end, which is added only when the prompt asked for one, so
  // the cursor follows print_text's usual rules.
  screen.print_text(variable, false);
  if (line_end) screen.print_text("", true);
}

void RecordingPlatform::run_hidden(std::string_view command_line, int mode) {
  calls.push_back("run " + std::to_string(mode) + " " + std::string(command_line));
  commands.emplace_back(command_line);
}

void RecordingPlatform::event_check(unsigned step, unsigned include_line,
                                    const char* include_file) {
  boundaries.push_back(step);
  // Any nonzero include position is recorded as a call, so a test that compares calls fails if a
  // step reports one.
  if (include_line != 0 || include_file != nullptr) calls.push_back("bad include position");
}

void RecordingPlatform::request_end() {
  calls.push_back("end request");
  end_requested = true;
}

void RecordingPlatform::end_program() {
  calls.push_back("end program");
  throw ProgramEnded{};
}

void RecordingPlatform::run() {
  // Only ProgramEnded is swallowed; any other exception still reaches the test.
  try {
    run_main_module(*this);
  } catch (const ProgramEnded&) {
  }
}

std::vector<std::string> RecordingPlatform::rows() const {
  std::vector<std::string> out;
  // Rows run from 1 to kRows, and row_text trims each of its trailing blanks.
  for (int r = 1; r <= kRows; ++r) out.push_back(row_text(screen, r));
  return out;
}

}  // namespace kestravon::test_support
