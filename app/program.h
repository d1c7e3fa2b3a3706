// The whole program: start-up, the threads, the window. `wrap`, when given, puts a
// platform of the caller's between the main module and the runtime (test builds).
#pragma once

#include "platform/platform.h"

namespace kestravon {

class Runtime;

using PlatformWrapper = Platform& (*)(Runtime& runtime);

[[noreturn]] void run_program(int argc, char** argv, PlatformWrapper wrap = nullptr);

}  // namespace kestravon
