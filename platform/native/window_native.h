// The parts of the window that freeglut does not offer, one file for each window
// system: a fixed size, a close button that only asks, and every key.
#pragma once

#include "platform/screen/window_link.h"

namespace kestravon {

namespace native {

// Before the window toolkit starts.
void prepare();
// On the window thread, once the window and its drawing context exist.
void window_created(const WindowLink& link);
// On the window thread, often: delivers the key presses and closes seen since the
// last call. Returns true when a key asked to switch between the window and full
// screen.
bool poll(const WindowLink& link);
// True once the window has been destroyed from outside the program: nothing may be
// drawn into it any more.
bool window_gone();
// Around the switch to or from full screen.
void before_full_screen(bool entering);
void after_full_screen(bool entered);

}  // namespace native
}  // namespace kestravon
