// Message boxes on Windows: the system's own, owned by the program's window once it
// exists, system-modal. The calling thread waits in them; the window thread goes on.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/native/message_box.h"
#include "platform/native/window_win32.h"

namespace kestravon {

namespace {

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring result(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &result[0], n);
  return result;
}

}  // namespace

bool ask_yes_no(const std::string& caption, const std::string& text) {
  // Windows gives a Yes/No box no Cancel, but Wine answers Escape and a close
  // with IDCANCEL: any answer but Yes is No.
  return MessageBoxA(native::window_handle(), text.c_str(), caption.c_str(),
                     MB_YESNO | MB_SYSTEMMODAL) == IDYES;
}

void show_ok(const std::string& caption, const std::string& text) {
  MessageBoxA(native::window_handle(), text.c_str(), caption.c_str(), MB_OK | MB_SYSTEMMODAL);
}

void fail_to_start(const std::string& message) {
  // Also on standard error, where a program started from a console or a script has
  // one: the box may not be seen there.
  std::fprintf(stderr, "KESTRAVON: %s\n", message.c_str());
  std::fflush(stderr);
  // No window exists yet to own the box. The wide function shows a folder named in
  // any script.
  MessageBoxW(nullptr, wide(message).c_str(), L"KESTRAVON", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
  // At once, as every end of the program: no exit handlers, which would tear down
  // what other threads may be using.
  std::_Exit(1);
}

}  // namespace kestravon
