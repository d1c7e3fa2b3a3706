// The parts of the window that freeglut does not offer, one file for each window
// system: a fixed size, a close button that only asks, and every key.
#pragma once

namespace kestravon {

class Runtime;

namespace native {

// Before the window toolkit starts.
void prepare();
// On the window thread, once the window and its drawing context exist.
void window_created(Runtime& runtime);
// On the window thread, often: delivers waiting key presses. Returns true when one
// of them asked to switch between the window and full screen.
bool poll(Runtime& runtime);
// True once the window has been destroyed from outside the program: nothing may be
// drawn into it any more.
bool window_gone();
// Around the switch to or from full screen.
void before_full_screen(bool entering);
void after_full_screen(bool entered);

}  // namespace native
}  // namespace kestravon
