// The Windows window's handle, for the message boxes that it owns.
#pragma once

#include <windows.h>

namespace kestravon {
namespace native {

// The program's window once it exists; nullptr before.
HWND window_handle();

}  // namespace native
}  // namespace kestravon
