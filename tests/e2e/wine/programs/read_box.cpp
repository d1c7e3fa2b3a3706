// read_box CAPTION: prints the message box with that caption: 1 when it stays on top
// (else 0), the title of its owner (empty without one), then the text of its one
// Static control with text, in UTF-8. Exit code 2 without such a box, 3 when it has
// no or several texts.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

void print_utf8(const WCHAR* text) {
  char utf8[16384];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr) > 0)
    std::fputs(utf8, stdout);
}

BOOL CALLBACK print_static_text(HWND child, LPARAM count) {
  WCHAR class_name[16], text[4096];
  if (GetClassNameW(child, class_name, 16) && lstrcmpiW(class_name, L"Static") == 0 &&
      GetWindowTextW(child, text, 4096) > 0) {
    print_utf8(text);
    ++*reinterpret_cast<int*>(count);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  HWND box = argc == 2 ? FindWindowA(nullptr, argv[1]) : nullptr;
  if (!box) return 2;
  _setmode(_fileno(stdout), _O_BINARY);
  WCHAR owner[256] = L"";
  if (HWND window = GetWindow(box, GW_OWNER)) GetWindowTextW(window, owner, 256);
  std::printf("%d\n", (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
  print_utf8(owner);
  std::printf("\n");
  int count = 0;
  EnumChildWindows(box, print_static_text, reinterpret_cast<LPARAM>(&count));
  return count == 1 ? 0 : 3;
}
