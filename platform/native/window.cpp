#include "platform/native/window.h"

#include <GL/glew.h>
// glew.h comes first.
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/native/window_native.h"
#include "platform/screen/frame.h"

namespace kestravon {

namespace {

constexpr int kTimerMilliseconds = 12;
constexpr int kRedrawPauseMilliseconds = 4;
// The frame goes into a power-of-two texture, which every OpenGL version takes.
constexpr int kTextureWidth = 1024;
constexpr int kTextureHeight = 512;
constexpr const char* kUntitled = "Untitled";

// freeglut's callbacks take nothing of ours: what the window uses of the program is
// kept here, set once before the window is made.
std::optional<WindowLink> g_link;
GLuint g_texture = 0;
int g_width = kFrameWidth;
int g_height = kFrameHeight;
unsigned g_title_version = 0;

[[noreturn]] void fail(const char* message) {
  std::fprintf(stderr, "kestravon: %s\n", message);
  std::fflush(stderr);
  std::_Exit(1);
}

void toolkit_error(const char* format, va_list args) {
  char message[512];
  std::vsnprintf(message, sizeof message, format, args);
  fail(message);
}

void toolkit_warning(const char*, va_list) {}

void display() {
  if (native::window_gone()) return;
  glViewport(0, 0, g_width, g_height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Letterboxed: the cells keep their proportions at any window size.
  const double scale = std::min(static_cast<double>(g_width) / kFrameWidth,
                                static_cast<double>(g_height) / kFrameHeight);
  const int w = static_cast<int>(kFrameWidth * scale);
  const int h = static_cast<int>(kFrameHeight * scale);
  glViewport((g_width - w) / 2, (g_height - h) / 2, w, h);
  const float s = static_cast<float>(kFrameWidth) / kTextureWidth;
  const float t = static_cast<float>(kFrameHeight) / kTextureHeight;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, g_texture);
  glBegin(GL_QUADS);
  glTexCoord2f(0, t);
  glVertex2f(-1, -1);
  glTexCoord2f(s, t);
  glVertex2f(1, -1);
  glTexCoord2f(s, 0);
  glVertex2f(1, 1);
  glTexCoord2f(0, 0);
  glVertex2f(-1, 1);
  glEnd();
  glutSwapBuffers();
  std::this_thread::sleep_for(std::chrono::milliseconds(kRedrawPauseMilliseconds));
}

void reshape(int width, int height) {
  g_width = width;
  g_height = height;
  glutPostRedisplay();
}

void toggle_full_screen() {
  const bool entering = glutGet(GLUT_FULL_SCREEN) == 0;
  native::before_full_screen(entering);
  glutFullScreenToggle();
  native::after_full_screen(entering);
}

// Hands on what the window system reported since the last time: keys, a close.
bool deliver_events() {
  return native::poll(*g_link);
}

void tick(int) {
  const bool toggle = deliver_events();
  // The window is gone: nothing more is drawn while the program ends.
  if (glutGetWindow() == 0 || native::window_gone()) return;
  if (toggle) toggle_full_screen();
  std::string title;
  unsigned version = 0;
  if (g_link->title.read(title, version) && version != g_title_version) {
    g_title_version = version;
    glutSetWindowTitle(title.c_str());
  }
  const FrameStore::Update update = g_link->frames.take_newest();
  if (update.frame) {
    // Only the bands of text rows that changed go to the texture.
    glBindTexture(GL_TEXTURE_2D, g_texture);
    for (int row = 0; row < kRows;) {
      if (!(update.rows >> row & 1)) {
        ++row;
        continue;
      }
      int end = row;
      while (end < kRows && (update.rows >> end & 1)) ++end;
      const int y = row * kCellHeight;
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kFrameWidth, (end - row) * kCellHeight, GL_RGBA,
                      GL_UNSIGNED_BYTE, update.frame + y * kFrameWidth);
      row = end;
    }
    glutPostRedisplay();
  }
  glutTimerFunc(kTimerMilliseconds, tick, 0);
}

// freeglut reports the keys it knows at once; the native layer sees every key and
// delivers them all, in order.
void keyboard(unsigned char, int, int) {
  if (deliver_events()) toggle_full_screen();
}
void special(int, int, int) {
  if (deliver_events()) toggle_full_screen();
}

// The close button only raises the close request (the native layer keeps the
// window); this runs when the toolkit lets the window go regardless.
void closed() {
  g_link->requests.close.store(true);
}

}  // namespace

void window_init(int& argc, char** argv) {
  native::prepare();
  glutInitErrorFunc(toolkit_error);
  glutInitWarningFunc(toolkit_warning);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) fail("the display mode is not available");
}

void window_run(const WindowLink& link) {
  g_link.emplace(link);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitWindowSize(kFrameWidth, kFrameHeight);
  glutInitWindowPosition(0, 0);
  // A window made before the main module sets its title is called "Untitled".
  std::string title;
  if (!link.title.read(title, g_title_version)) title = kUntitled;
  if (glutCreateWindow(title.c_str()) <= 0) fail("cannot create the window");
  if (glewInit() != GLEW_OK) fail("cannot load the OpenGL entry points");
  native::window_created(*g_link);

  glGenTextures(1, &g_texture);
  glBindTexture(GL_TEXTURE_2D, g_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureWidth, kTextureHeight, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  // Until the first frame: the start-up screen, all blank, is black.
  const std::string black(static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 4, '\0');
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                  black.data());

  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutSpecialFunc(special);
  glutCloseFunc(closed);
  glutTimerFunc(kTimerMilliseconds, tick, 0);
  glutMainLoop();
  // The loop ends only when the window is gone; the refresh thread ends the process.
  link.requests.close.store(true);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace kestravon
