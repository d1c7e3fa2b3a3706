// The program's two message boxes: the error box, answered Yes or No, and the
// critical error box, answered OK. Both are system-modal and owned by the window
// once it exists; the calling thread waits in them until they are answered. And the
// word the program leaves when it cannot start at all.
#pragma once

#include <string>

namespace kestravon {

// True only for Yes: any other answer (a close, Escape) counts as No.
bool ask_yes_no(const std::string& caption, const std::string& text);
void show_ok(const std::string& caption, const std::string& text);

// Before the program runs: says why it cannot (on Windows a message box without an
// owner, elsewhere one line on standard error) and ends the process with exit code
// 1. `message` is UTF-8.
[[noreturn]] void fail_to_start(const std::string& message);

}  // namespace kestravon
