// A utility that tells when it has started, then runs until it is released. Both
// files are in the current folder, the program's.
#include <windows.h>

#include <cstdio>

int main() {
  if (std::FILE* f = std::fopen("gate-started.txt", "w")) std::fclose(f);
  while (GetFileAttributesA("gate-release.txt") == INVALID_FILE_ATTRIBUTES) Sleep(20);
  std::puts("gate passed");
  return 0;
}
