// Message boxes on X11: a small window of our own, on a connection of its own so
// that the window thread goes on while the calling thread waits for the answer.
// Once the program's window exists, the box is transient for it, as a Windows box
// is owned by it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/native/message_box.h"
#include "platform/native/size_hints_x11.h"
#include "platform/native/window_x11.h"

namespace kestravon {

namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 26;
constexpr int kLineHeight = 18;

struct Button {
  const char* label;
  KeySym key;  // the key that answers with this button
  int x = 0, y = 0;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  return lines;
}

// Shows the box and returns the index of the button chosen; -1 for a close.
int run_box(const std::string& caption, const std::string& text, std::vector<Button> buttons) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return -1;
  const int screen = DefaultScreen(d);
  XFontStruct* font = XLoadQueryFont(d, "fixed");
  const std::vector<std::string> lines = lines_of(text);
  int text_width = 0;
  for (const auto& l : lines)
    text_width = std::max(text_width, font ? XTextWidth(font, l.c_str(), static_cast<int>(l.size()))
                                           : static_cast<int>(l.size()) * 6);
  const int buttons_width = static_cast<int>(buttons.size()) * (kButtonWidth + kMargin) - kMargin;
  const int width = std::max(text_width, buttons_width) + 2 * kMargin;
  const int height = static_cast<int>(lines.size()) * kLineHeight + kButtonHeight + 3 * kMargin;

  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 100, 100, width, height, 1,
                                       BlackPixel(d, screen), WhitePixel(d, screen));
  XStoreName(d, w, caption.c_str());
  const Window owner = native::window_handle();
  if (owner != None) XSetTransientForHint(d, w, owner);
  Atom delete_window = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &delete_window, 1);
  // Kept above every other window while it waits for its answer.
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
  const Atom modal = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
  const Atom states[2] = {above, modal};
  XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states), 2);
  set_fixed_size_hints(d, w, width, height);
  XSelectInput(d, w, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);
  XMapRaised(d, w);
  GC gc = XCreateGC(d, w, 0, nullptr);
  if (font) XSetFont(d, gc, font->fid);

  int x = (width - buttons_width) / 2;
  const int y = height - kMargin - kButtonHeight;
  for (auto& b : buttons) {
    b.x = x;
    b.y = y;
    x += kButtonWidth + kMargin;
  }

  int answer = -2;
  while (answer == -2) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case MapNotify:
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        break;
      case Expose: {
        if (e.xexpose.count != 0) break;
        XClearWindow(d, w);
        int line_y = kMargin + kLineHeight - 4;
        for (const auto& l : lines) {
          XDrawString(d, w, gc, kMargin, line_y, l.c_str(), static_cast<int>(l.size()));
          line_y += kLineHeight;
        }
        for (const auto& b : buttons) {
          XDrawRectangle(d, w, gc, b.x, b.y, kButtonWidth, kButtonHeight);
          const int label_width =
              font ? XTextWidth(font, b.label, static_cast<int>(std::strlen(b.label)))
                   : 6 * static_cast<int>(std::strlen(b.label));
          XDrawString(d, w, gc, b.x + (kButtonWidth - label_width) / 2, b.y + 17, b.label,
                      static_cast<int>(std::strlen(b.label)));
        }
        break;
      }
      case KeyPress: {
        const KeySym sym = XLookupKeysym(&e.xkey, 0);
        for (std::size_t i = 0; i < buttons.size(); ++i)
          if (sym == buttons[i].key || (i == 0 && (sym == XK_Return || sym == XK_KP_Enter)))
            answer = static_cast<int>(i);
        if (sym == XK_Escape) answer = -1;
        break;
      }
      case ButtonPress:
        for (std::size_t i = 0; i < buttons.size(); ++i) {
          const auto& b = buttons[i];
          if (e.xbutton.x >= b.x && e.xbutton.x < b.x + kButtonWidth && e.xbutton.y >= b.y &&
              e.xbutton.y < b.y + kButtonHeight)
            answer = static_cast<int>(i);
        }
        break;
      case ClientMessage:
        if (static_cast<Atom>(e.xclient.data.l[0]) == delete_window) answer = -1;
        break;
      default:
        break;
    }
  }
  XFreeGC(d, gc);
  if (font) XFreeFont(d, font);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return answer;
}

}  // namespace

bool ask_yes_no(const std::string& caption, const std::string& text) {
  return run_box(caption, text, {{"Yes", XK_y}, {"No", XK_n}}) == 0;
}

void show_ok(const std::string& caption, const std::string& text) {
  run_box(caption, text, {{"OK", XK_o}});
}

void fail_to_start(const std::string& message) {
  std::fprintf(stderr, "kestravon: %s\n", message.c_str());
  std::fflush(stderr);
  // At once, as every end of the program: no exit handlers, which would tear down
  // what other threads may be using.
  std::_Exit(1);
}

}  // namespace kestravon
