// What a key press in the window does: ends a pause request, raises a request, or
// becomes a key buffer entry. Runs on the window thread.
#pragma once

#include "platform/screen/key_buffer.h"
#include "platform/screen/key_translation.h"
#include "platform/screen/requests.h"

namespace kestravon {

// Returns true when the press asks for the switch between window and full screen,
// which only the window itself can carry out.
bool apply_key_press(const KeyPress& key, Requests& requests, KeyBuffer& keys);

}  // namespace kestravon
