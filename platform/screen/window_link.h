// What the window uses of the rest of the program, and nothing more.
#pragma once

#include "platform/screen/frame.h"
#include "platform/screen/key_buffer.h"
#include "platform/screen/requests.h"
#include "platform/screen/window_title.h"

namespace kestravon {

struct WindowLink {
  Requests& requests;        // the window raises the close, end and pause requests
  KeyBuffer& keys;           // and fills the key buffer with the keys typed
  FrameStore& frames;        // it shows the newest frame
  const WindowTitle& title;  // under this title
};

}  // namespace kestravon
