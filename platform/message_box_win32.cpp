// Message boxes on Windows: the system's own, owned by the program's window once it
// exists, system-modal. The calling thread waits in them; the window thread goes on.
#include <windows.h>

#include <string>

#include "platform/message_box.h"
#include "platform/window_win32.h"

namespace kestravon {

bool ask_yes_no(const std::string& caption, const std::string& text) {
  // Windows gives a Yes/No box no Cancel, but Wine answers Escape and a close
  // with IDCANCEL: any answer but Yes is No.
  return MessageBoxA(native::window_handle(), text.c_str(), caption.c_str(),
                     MB_YESNO | MB_SYSTEMMODAL) == IDYES;
}

void show_ok(const std::string& caption, const std::string& text) {
  MessageBoxA(native::window_handle(), text.c_str(), caption.c_str(), MB_OK | MB_SYSTEMMODAL);
}

}  // namespace kestravon
