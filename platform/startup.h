// Start-up: the folder that holds the executable becomes the current directory,
// so that every bare file name of the commands lands beside the executable.
#pragma once

#include <string>

namespace kestravon {

// The folder that holds the running executable, without a trailing separator
// (for an executable in a drive's root folder, that root with its separator).
std::string executable_folder();

// Makes executable_folder() the current directory. Returns false when it cannot.
bool enter_executable_folder();

}  // namespace kestravon
