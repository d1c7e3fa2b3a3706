// Start-up: the folder that holds the executable becomes the current directory,
// so that every bare file name of the commands lands beside the executable. When
// it cannot, the program does not start: no command may run in another folder.
#pragma once

#include <string>

#include "platform/native/cmd_folder.h"

namespace kestravon {

// The folder that holds the running executable (UTF-8), without a trailing
// separator; for an executable in a drive's root folder, that root with its
// separator. Empty when the executable's path cannot be had whole.
std::string executable_folder();

struct StartFolder {
  // executable_folder(), on Windows without a prefix "\\?\" or the like before its
  // drive; empty when it could not be had.
  std::string folder;
  bool entered = false;  // it is now the current directory, and commands can run there
  // On Windows, the rule the folder breaks when it was not entered; elsewhere always
  // kServes.
  FolderRule rule = FolderRule::kServes;
  int error = 0;  // the system's error number when it could not be entered
};

// Makes executable_folder() the current directory, when the command interpreter
// can run its commands there. On Windows it counts as entered only when the current
// directory read back is that folder: for "C:\trail " Windows enters "C:\trail"
// when that folder exists.
StartFolder enter_executable_folder();

// Tells the user that the scans cannot run in the executable's folder, why, and what
// to do instead (a message box on Windows, one line on standard error elsewhere),
// then ends the process with exit code 1. Called before the display is opened.
[[noreturn]] void refuse_to_start(const StartFolder& start);

}  // namespace kestravon
