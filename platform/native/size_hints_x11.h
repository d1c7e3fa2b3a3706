// The window manager hints that give an X11 window one fixed size, or take it away.
#pragma once

#include <X11/Xlib.h>

namespace kestravon {

// Asks the window manager to keep `window` at `width` by `height` pixels; with a
// width or height of 0, to let it take any size.
void set_fixed_size_hints(Display* display, Window window, int width, int height);

}  // namespace kestravon
