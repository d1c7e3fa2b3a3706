/*
 * Sets or clears an X11 window's fixed size through the window manager's normal size hints.
 */
#include "platform/native/size_hints_x11.h"

#include <X11/Xutil.h>

namespace kestravon {

void set_fixed_size_hints(Display* display, Window window, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  // With 0 for either side, the flags stay as XAllocSizeHints left them (zero), so the hints fix
  // no size.
  if (width > 0 && height > 0) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
  }
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}

}  // namespace kestravon
