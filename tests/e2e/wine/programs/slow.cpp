// A utility that takes 0.3 s: several times as long as a command takes to start.
#include <windows.h>

#include <cstdio>

int main() {
  Sleep(300);
  std::puts("slow utility ran");
  return 0;
}
