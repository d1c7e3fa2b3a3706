// Watches one pixel of a window until it shows a colour, looking every 2 ms: a
// picture that lasts a quarter of a second (a blink phase) is seen even when the
// machine is busy, which a screenshot of the whole window each time can miss.
// Usage: watch_pixel WINDOW-ID X Y RRGGBB MILLISECONDS
// Exit code 0 once the pixel shows the colour; 1 when the time ran out, with the
// colours it showed meanwhile on standard output; 2 on a wrong call or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

namespace {

// The pixel's colour as 0xRRGGBB, or -1 when it cannot be read (the window is gone
// or not shown).
long read_pixel(Display* display, Window window, int x, int y) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return -1;
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  XColor colour{};
  colour.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  XQueryColor(display, attributes.colormap, &colour);
  return ((colour.red >> 8) << 16) | ((colour.green >> 8) << 8) | (colour.blue >> 8);
}

int ignore_errors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: watch_pixel WINDOW-ID X Y RRGGBB MILLISECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "watch_pixel: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);  // a window that goes meanwhile is only not seen
  const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  const long wanted = std::strtol(argv[4], nullptr, 16);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atol(argv[5]));
  std::map<long, int> seen;
  bool found = false;
  for (;;) {
    const long colour = read_pixel(display, window, x, y);
    found = colour == wanted;
    if (found) break;
    ++seen[colour];
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  XCloseDisplay(display);
  if (found) return 0;
  for (const auto& [colour, times] : seen) {
    if (colour < 0)
      std::printf("unreadable %d times\n", times);
    else
      std::printf("#%06lX %d times\n", colour, times);
  }
  return 1;
}
