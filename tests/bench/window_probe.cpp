// Timing probe for the program's window, reading pixels straight from the X server.
//   window_probe latency WINDOW KEYSYM X Y W H
//     presses the key and prints the milliseconds until the region's pixels change;
//   window_probe appear TITLE X Y W H
//     waits for a window with that title, then prints the milliseconds from the
//     probe's start until the region holds a pixel that is not black.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<unsigned long> region(Display* d, Window w, int x, int y, int width, int height) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) pixels.push_back(XGetPixel(image, i, j));
  XDestroyImage(image);
  return pixels;
}

Window find(Display* d, Window root, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, root, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return root;
  }
  Window parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = find(d, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int ignore_errors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool latency = argc == 8 && std::strcmp(argv[1], "latency") == 0;
  const bool appear = argc == 7 && std::strcmp(argv[1], "appear") == 0;
  if (!latency && !appear) {
    std::fprintf(stderr,
                 "usage: window_probe latency WINDOW KEYSYM X Y W H | appear TITLE X Y W H\n");
    return 2;
  }
  const auto start = Clock::now();
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  XSetErrorHandler(ignore_errors);
  char** area = argv + argc - 4;
  const int x = std::atoi(area[0]), y = std::atoi(area[1]), w = std::atoi(area[2]),
            h = std::atoi(area[3]);
  if (latency) {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const auto before = region(d, window, x, y, w, h);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[3]));
    const auto pressed = Clock::now();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    while (region(d, window, x, y, w, h) == before) {
      if (ms_since(pressed) > 5000) return 1;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("%.1f\n", ms_since(pressed));
    return 0;
  }
  Window window = 0;
  while (!(window = find(d, DefaultRootWindow(d), argv[2]))) {
    if (ms_since(start) > 20000) return 1;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  for (;;) {
    const auto pixels = region(d, window, x, y, w, h);
    bool lit = false;
    for (unsigned long p : pixels) lit |= (p & 0xFFFFFF) != 0;
    if (lit) break;
    if (ms_since(start) > 20000) return 1;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("%.1f\n", ms_since(start));
  return 0;
}
