// What the window uses of the rest of the program, and nothing more.
#pragma once

#include "platform/frame.h"
#include "platform/key_buffer.h"
#include "platform/requests.h"
#include "platform/window_title.h"

namespace kestravon {

struct WindowLink {
  Requests& requests;        // the window raises the close, end and pause requests
  KeyBuffer& keys;           // and fills the key buffer with the keys typed
  FrameStore& frames;        // it shows the newest frame
  const WindowTitle& title;  // under this title
};

}  // namespace kestravon
