// Running a program that is not one of the interpreter's own commands.
#pragma once

#include <string>
#include <vector>

namespace kestravon::cmd {

// The executable file that `word` names: the word itself when it holds a "/",
// otherwise, as Windows' interpreter looks for it, the one in the current folder and
// then the first match in the folders that PATH names (its empty entries name no
// folder). With NoDefaultCurrentDirectoryInExePath in the environment (any value)
// the current folder is left out, unless PATH names it. Empty when there is none.
std::string find_program(const std::string& word);

// Replaces this process with the program of words[0], handing it the other words as
// its arguments. Returns only when that fails: 9009 with the usual message when no
// such program exists, 1 when it exists but cannot be started.
int run_program(const std::vector<std::string>& words);

}  // namespace kestravon::cmd
