// The X11 side of the window. freeglut passes on only some keys, destroys the
// window on a close and takes no notice when another client destroys it, so this
// file listens on freeglut's own connection: every key press is kept and translated
// here, a close from the window manager only raises the close request, and a window
// destroyed from outside raises it too.
#include "platform/native/window_x11.h"

#include <atomic>
#include <cstdlib>

#include "platform/screen/frame.h"
#include "platform/screen/keyboard.h"
// The X11 headers follow ours, for two kinds of macro. Xlib's event types (KeyPress
// among them) clash with our key names, so Xlib, which size_hints_x11.h brings in,
// comes after keyboard.h.
#include "platform/native/size_hints_x11.h"
#include "platform/native/window_native.h"

// Xlib's internal header, Xlibint.h, defines min and max, which would break any C++
// library header read after it, so the X11 headers come after every header that
// includes the C++ library, ours included; the ones after Xlibint.h are plain C.
// (This comment also keeps clang-format from sorting them above ours.)
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

// Xlib names its event types with macros; one of them is also the name of our key type.
constexpr int kXKeyPressEvent = KeyPress;
#undef KeyPress

namespace kestravon {
namespace native {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The window manager hints that keep the window from being resized or maximised.
constexpr long kMotifHintsFunctions = 1;
constexpr long kMotifMove = 4;
constexpr long kMotifMinimize = 8;
constexpr long kMotifClose = 32;

constexpr int kQueueSize = 64;

Display* g_display = nullptr;
Window g_window = 0;
Atom g_protocols = None;
Atom g_delete_window = None;
WireToEvent g_key_converter = nullptr;
WireToEvent g_client_converter = nullptr;
WireToEvent g_destroy_converter = nullptr;

// Read by the message boxes and the X error handler, on any thread.
std::atomic<XErrorHandler> g_default_error_handler{nullptr};
std::atomic<Display*> g_error_display{nullptr};
std::atomic<Window> g_window_id{None};
std::atomic<bool> g_destroyed{false};

// Key presses and closes seen on the connection, waiting for poll() on the window
// thread. The converters run on the window thread too, inside Xlib's event reading.
XKeyEvent g_queue[kQueueSize];
int g_queued = 0;
bool g_close_seen = false;

Bool on_key_press(Display* display, XEvent* event, xEvent* wire) {
  const Bool result = g_key_converter(display, event, wire);
  if (event->type == kXKeyPressEvent && g_queued < kQueueSize) g_queue[g_queued++] = event->xkey;
  return result;
}

Bool on_client_message(Display* display, XEvent* event, xEvent* wire) {
  const Bool result = g_client_converter(display, event, wire);
  XClientMessageEvent& m = event->xclient;
  if (m.message_type == g_protocols && static_cast<Atom>(m.data.l[0]) == g_delete_window &&
      m.window == g_window) {
    g_close_seen = true;
    m.data.l[0] = 0;  // the toolkit would destroy the window: the program ends on its own
  }
  return result;
}

// Another client destroyed the window (a close from the window manager only asks):
// the program ends as after a close, once a running command has ended.
Bool on_destroy_notify(Display* display, XEvent* event, xEvent* wire) {
  const Bool result = g_destroy_converter(display, event, wire);
  if (event->type == DestroyNotify && event->xdestroywindow.window == g_window) {
    g_destroyed.store(true);
    g_close_seen = true;
  }
  return result;
}

// Until the process ends, the toolkit and the drawing library may still send
// requests about the window once it is gone; the errors they earn are not fatal.
int on_x_error(Display* display, XErrorEvent* error) {
  if (display == g_error_display.load() &&
      (g_destroyed.load() || error->resourceid == g_window_id.load()))
    return 0;
  const XErrorHandler other = g_default_error_handler.load();
  return other ? other(display, error) : 0;
}

void set_fixed_size(bool fixed) {
  set_fixed_size_hints(g_display, g_window, fixed ? kFrameWidth : 0, fixed ? kFrameHeight : 0);
}

KeyName name_of(KeySym sym) {
  switch (sym) {
    case XK_Return:
    case XK_KP_Enter:
      return KeyName::kEnter;
    case XK_BackSpace:
      return KeyName::kBackspace;
    case XK_Tab:
    case XK_ISO_Left_Tab:
      return KeyName::kTab;
    case XK_Escape:
      return KeyName::kEscape;
    case XK_Up:
    case XK_KP_Up:
      return KeyName::kUp;
    case XK_Down:
    case XK_KP_Down:
      return KeyName::kDown;
    case XK_Left:
    case XK_KP_Left:
      return KeyName::kLeft;
    case XK_Right:
    case XK_KP_Right:
      return KeyName::kRight;
    case XK_Home:
    case XK_KP_Home:
      return KeyName::kHome;
    case XK_End:
    case XK_KP_End:
      return KeyName::kEnd;
    case XK_Prior:
    case XK_KP_Prior:
      return KeyName::kPageUp;
    case XK_Next:
    case XK_KP_Next:
      return KeyName::kPageDown;
    case XK_Insert:
    case XK_KP_Insert:
      return KeyName::kInsert;
    case XK_Delete:
    case XK_KP_Delete:
      return KeyName::kDelete;
    case XK_Pause:
      return KeyName::kPause;
    case XK_Break:
      return KeyName::kBreak;
    case XK_Num_Lock:
      return KeyName::kNumLock;
    case XK_Caps_Lock:
    case XK_Shift_Lock:
    case XK_Scroll_Lock:
      return KeyName::kOtherLock;
    default:
      break;
  }
  if (sym >= XK_F1 && sym <= XK_F12) return KeyName::kFunction;
  if (IsModifierKey(sym)) return KeyName::kModifier;
  return KeyName::kOther;
}

KeyPress key_press_of(const XKeyEvent& event) {
  KeyPress key;
  key.shift = (event.state & ShiftMask) != 0;
  key.ctrl = (event.state & ControlMask) != 0;
  key.alt = (event.state & Mod1Mask) != 0;
  key.num_lock_was_on = (event.state & Mod2Mask) != 0;
  // The character as typed with Shift and the lock keys, before Ctrl and Alt.
  XKeyEvent plain = event;
  plain.state &= ~(ControlMask | Mod1Mask);
  char text[8];
  KeySym sym = NoSymbol;
  const int length = XLookupString(&plain, text, sizeof text, &sym, nullptr);
  key.name = name_of(sym);
  if (key.name == KeyName::kFunction) key.function = static_cast<int>(sym - XK_F1) + 1;
  if (sym == XK_ISO_Left_Tab) key.shift = true;
  if (key.name == KeyName::kOther && length == 1) {
    key.name = KeyName::kCharacter;
    key.character = static_cast<unsigned char>(text[0]);
  }
  return key;
}

}  // namespace

unsigned long window_handle() {
  return g_destroyed.load() ? None : g_window_id.load();
}

bool window_gone() {
  return g_destroyed.load();
}

void prepare() {
  // Mesa's software renderer starts a thread for each core; one quad of 640x400
  // pixels is drawn faster by the window thread alone. A value the user set stays.
  setenv("LP_NUM_THREADS", "0", 0);
}

void window_created(const WindowLink&) {
  g_display = glXGetCurrentDisplay();
  g_window = glXGetCurrentDrawable();
  g_protocols = XInternAtom(g_display, "WM_PROTOCOLS", False);
  g_delete_window = XInternAtom(g_display, "WM_DELETE_WINDOW", False);
  g_key_converter = XESetWireToEvent(g_display, kXKeyPressEvent, on_key_press);
  g_client_converter = XESetWireToEvent(g_display, ClientMessage, on_client_message);
  g_destroy_converter = XESetWireToEvent(g_display, DestroyNotify, on_destroy_notify);
  g_error_display.store(g_display);
  g_window_id.store(g_window);
  g_default_error_handler.store(XSetErrorHandler(on_x_error));
  // Held keys repeat as presses only, without a release between them.
  XkbSetDetectableAutoRepeat(g_display, True, nullptr);

  set_fixed_size(true);
  const Atom motif = XInternAtom(g_display, "_MOTIF_WM_HINTS", False);
  const long hints[5] = {kMotifHintsFunctions, kMotifMove | kMotifMinimize | kMotifClose, 0, 0, 0};
  XChangeProperty(g_display, g_window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XFlush(g_display);
}

bool poll(const WindowLink& link) {
  bool toggle = false;
  for (int i = 0; i < g_queued; ++i)
    toggle |= apply_key_press(key_press_of(g_queue[i]), link.requests, link.keys);
  g_queued = 0;
  // A close from the window manager, or the window destroyed from outside: the
  // program ends on its own, once a running command has ended.
  if (g_close_seen) link.requests.close.store(true);
  return toggle;
}

void before_full_screen(bool entering) {
  if (entering) set_fixed_size(false);
}

void after_full_screen(bool entered) {
  if (!entered) set_fixed_size(true);
  XFlush(g_display);
}

}  // namespace native
}  // namespace kestravon
