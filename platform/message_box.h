// The program's two message boxes: the error box, answered Yes or No, and the
// critical error box, answered OK. Both are system-modal and owned by the window
// once it exists; the calling thread waits in them until they are answered.
#pragma once

#include <string>

namespace kestravon {

// True only for Yes: any other answer (a close, Escape) counts as No.
bool ask_yes_no(const std::string& caption, const std::string& text);
void show_ok(const std::string& caption, const std::string& text);

}  // namespace kestravon
