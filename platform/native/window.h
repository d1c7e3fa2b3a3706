// The program's window: 640 by 400 pixels of fixed size, showing the newest frame
// of the text screen and turning key presses into key buffer entries and requests.
#pragma once

#include "platform/screen/window_link.h"

namespace kestravon {

// Opens the display. Ends the process with exit code 1 and a one-line message on
// standard error when the display or its display mode cannot be had.
void window_init(int& argc, char** argv);

// Creates the window on the calling thread, the process's first, and runs its
// event loop. The process ends from the refresh thread's orderly exit.
[[noreturn]] void window_run(const WindowLink& link);

}  // namespace kestravon
