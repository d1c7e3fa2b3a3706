// The Windows side of the window. freeglut passes on only some keys and destroys
// the window on a close, so the window procedure is subclassed: every key press is
// translated here, and a close only raises the close request.
//
// Where Wine and Windows report a key differently, the mapping follows Windows.
#include "platform/native/window_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/native/window_native.h"
#include "platform/screen/frame.h"
#include "platform/screen/keyboard.h"

namespace kestravon {
namespace native {

namespace {

constexpr UINT kScanCodeMask = 0x1FF;  // scan code and extended-key bit of a key message
// The window property that holds what the window uses of the program.
constexpr const char* kLinkProperty = "KestravonWindowLink";

std::atomic<HWND> g_window{nullptr};
WNDPROC g_toolkit_procedure = nullptr;
bool g_toggle_requested = false;

bool held(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

UINT scan_code_of(LPARAM lparam) {
  return static_cast<UINT>(lparam >> 16) & kScanCodeMask;
}

const WindowLink& link_of(HWND window) {
  return *static_cast<const WindowLink*>(GetPropA(window, kLinkProperty));
}

void deliver(HWND window, const KeyPress& key) {
  const WindowLink& link = link_of(window);
  if (apply_key_press(key, link.requests, link.keys)) g_toggle_requested = true;
}

// TranslateMessage has already queued the character message (if any) that this key
// press makes: the key was delivered as a key, so its character must not count again.
void drop_translated_character(HWND window, LPARAM key_lparam) {
  for (const UINT type : {WM_CHAR, WM_SYSCHAR}) {
    MSG message;
    if (PeekMessageA(&message, window, type, type, PM_NOREMOVE) &&
        scan_code_of(message.lParam) == scan_code_of(key_lparam))
      PeekMessageA(&message, window, type, type, PM_REMOVE);
  }
}

// Key presses that make no character of their own, or whose character would hide
// what they are. Returns false for the keys that arrive as characters instead.
bool key_down(HWND window, WPARAM virtual_key, LPARAM lparam) {
  KeyPress key;
  key.shift = held(VK_SHIFT);
  key.ctrl = held(VK_CONTROL);
  key.alt = held(VK_MENU);
  switch (virtual_key) {
    case VK_UP:
      key.name = KeyName::kUp;
      break;
    case VK_DOWN:
      key.name = KeyName::kDown;
      break;
    case VK_LEFT:
      key.name = KeyName::kLeft;
      break;
    case VK_RIGHT:
      key.name = KeyName::kRight;
      break;
    case VK_HOME:
      key.name = KeyName::kHome;
      break;
    case VK_END:
      key.name = KeyName::kEnd;
      break;
    case VK_PRIOR:
      key.name = KeyName::kPageUp;
      break;
    case VK_NEXT:
      key.name = KeyName::kPageDown;
      break;
    case VK_INSERT:
      key.name = KeyName::kInsert;
      break;
    case VK_DELETE:
      key.name = KeyName::kDelete;
      break;
    case VK_PAUSE:
      // Windows reports Ctrl+Pause as VK_CANCEL and Ctrl+Num Lock as VK_PAUSE with
      // Ctrl held: VK_PAUSE is always a pause.
      key.name = KeyName::kPause;
      key.ctrl = false;
      break;
    case VK_CANCEL:
      key.name = KeyName::kBreak;
      break;
    case VK_NUMLOCK:
      // Wine reports Ctrl+Num Lock as VK_NUMLOCK with Ctrl held, where Windows
      // sends VK_PAUSE: taken as Windows takes it, a pause whatever the lock's state.
      if (!key.ctrl) return false;
      key.name = KeyName::kPause;
      key.ctrl = false;
      break;
    case VK_TAB:
      // Plain Tab arrives as its character; Shift+Tab and Ctrl+Tab are keys of their own.
      if (key.alt || !(key.shift || key.ctrl)) return false;
      key.name = KeyName::kTab;
      break;
    case VK_BACK:
      // Ctrl+Backspace would arrive as character 127.
      if (key.alt || !key.ctrl) return false;
      key.name = KeyName::kBackspace;
      break;
    case VK_RETURN:
      if (!key.alt) return false;  // Enter and Ctrl+Enter arrive as characters 13 and 10
      key.name = KeyName::kEnter;
      break;
    default:
      if (virtual_key >= VK_F1 && virtual_key <= VK_F12) {
        key.name = KeyName::kFunction;
        key.function = static_cast<int>(virtual_key - VK_F1) + 1;
        break;
      }
      // Alt with a letter or digit (Ctrl not held: Ctrl+Alt is AltGr, which types).
      if (key.alt && !key.ctrl &&
          ((virtual_key >= 'A' && virtual_key <= 'Z') ||
           (virtual_key >= '0' && virtual_key <= '9'))) {
        key.name = KeyName::kCharacter;
        key.character = static_cast<unsigned char>(
            virtual_key >= 'A' && virtual_key <= 'Z' ? virtual_key - 'A' + 'a' : virtual_key);
        break;
      }
      return false;
  }
  deliver(window, key);
  drop_translated_character(window, lparam);
  return true;
}

// A typed character: one byte of the window's ANSI code page. With Ctrl held it
// arrives already as its control code (Ctrl+A as 1).
void character(HWND window, WPARAM code) {
  const unsigned char c = static_cast<unsigned char>(code);
  if (c == 0 || c == 127) return;  // Ctrl+@; Ctrl+Backspace went as a key
  KeyPress key;
  // Ctrl together with Alt is AltGr: the character is what it typed.
  key.ctrl = held(VK_CONTROL) && !held(VK_MENU);
  if (!key.ctrl) {
    switch (c) {
      case 13:
        key.name = KeyName::kEnter;
        break;
      case 8:
        key.name = KeyName::kBackspace;
        break;
      case 9:
        key.name = KeyName::kTab;
        break;
      case 27:
        key.name = KeyName::kEscape;
        break;
      default:
        key.name = KeyName::kCharacter;
        key.character = c;
        break;
    }
  } else {
    // Ctrl+M (13) or Ctrl+H (8) are their control codes, not Enter or Backspace.
    key.name = KeyName::kCharacter;
    key.character = c;
  }
  deliver(window, key);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      // The close button and Close in the window menu only ask; the program ends
      // on its own, once a running command has ended. The window stays.
      link_of(window).requests.close.store(true);
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) {
        link_of(window).requests.close.store(true);
        return 0;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Alt+F4 is taken here too, so it never becomes a close.
      if (key_down(window, wparam, lparam)) return 0;
      break;
    case WM_SYSKEYUP:
      // Releasing F10 or Alt alone would put the window into menu mode, where the
      // keys that follow go to the window menu instead of the program.
      if (wparam == VK_F10 || wparam == VK_MENU) return 0;
      break;
    case WM_CHAR:
      character(window, wparam);
      return 0;
    default:
      break;
  }
  return CallWindowProcA(g_toolkit_procedure, window, message, wparam, lparam);
}

}  // namespace

HWND window_handle() {
  return g_window.load();
}

void prepare() {
  // Wine passes DISPLAY on to Windows programs; freeglut would take it as the name
  // of a display device and complain that it cannot open it.
  SetEnvironmentVariableA("DISPLAY", nullptr);
  _putenv("DISPLAY=");
}

void window_created(const WindowLink& link) {
  const HWND window = WindowFromDC(wglGetCurrentDC());
  if (window == nullptr) return;
  // Read by the window procedure; the link lives as long as the window.
  SetPropA(window, kLinkProperty, const_cast<WindowLink*>(&link));

  // A fixed size: no sizing border and no maximize box, with a client area of
  // exactly 640 by 400 pixels in that frame.
  const LONG_PTR style =
      GetWindowLongPtrA(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  SetWindowLongPtrA(window, GWL_STYLE, style);
  RECT frame{0, 0, kFrameWidth, kFrameHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(style), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

  g_toolkit_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(window_procedure)));
  g_window.store(window);
}

// Another process cannot destroy the window: Windows lets only its own thread do that.
bool window_gone() {
  return false;
}

bool poll(const WindowLink&) {
  // Keys are delivered by the window procedure as they come; only the switch to
  // full screen waits for the toolkit's own time.
  const bool toggle = g_toggle_requested;
  g_toggle_requested = false;
  return toggle;
}

// freeglut keeps the window's style when it enters full screen and puts it back when
// it leaves, so the fixed size needs nothing more here.
void before_full_screen(bool) {}
void after_full_screen(bool) {}

}  // namespace native
}  // namespace kestravon
