// The main module: titles the window, then repeats the menu cycle (menu screen,
// choice prompt, choice dispatch, scans) until the program ends. Never returns.
#pragma once

#include "platform/platform.h"

namespace kestravon {

[[noreturn]] void run_main_module(Platform& platform);

}  // namespace kestravon
