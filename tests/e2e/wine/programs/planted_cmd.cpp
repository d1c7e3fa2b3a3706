// Stands in for a cmd.exe planted beside the executable: it leaves a mark when run.
#include <cstdio>

int main() {
  if (std::FILE* f = std::fopen("planted-cmd-ran.txt", "w")) std::fclose(f);
  return 0;
}
