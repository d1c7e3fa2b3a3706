// The X11 window's id, for the message boxes that are transient for it.
#pragma once

namespace kestravon {
namespace native {

// The program's window (an X window id) while it exists; 0 (None) before it is
// made and once it is gone. Xlib's header stays out: its macros clash with our names.
unsigned long window_handle();

}  // namespace native
}  // namespace kestravon
