// Start-up: the executable's folder becomes the current directory (or the program
// says why it cannot and ends), the display is opened, the main module starts on
// the driver thread beside the refresh and timed-event threads, and the first
// thread becomes the window thread.
#include "app/program.h"

#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "driver/main_module.h"
#include "platform/native/message_box.h"
#include "platform/native/startup.h"
#include "platform/native/window.h"
#include "platform/runtime/runtime.h"

namespace kestravon {

void run_program(int argc, char** argv, PlatformWrapper wrap) {
  // Every command runs in the current directory: in the executable's folder, or
  // nowhere. Said before the display is opened and any thread starts.
  const StartFolder start = enter_executable_folder();
  if (!start.entered) refuse_to_start(start);
  window_init(argc, argv);
  // Lives until the process ends; the threads are never joined.
  auto* runtime = new Runtime;
  Platform* platform = wrap ? &wrap(*runtime) : runtime;
  try {
    runtime->start_threads();
    std::thread([platform, runtime] {
      try {
        run_main_module(*platform);
      } catch (const std::bad_alloc&) {
        // The texts of a step could not be had: the critical error box, then the end.
        runtime->critical_error(kCriticalTextMemory);
      }
    }).detach();
  } catch (const std::system_error& e) {
    // At the system's limit of threads or processes, for one: the program cannot
    // run without all of its threads.
    fail_to_start("cannot start a thread: " + e.code().message());
  }
  window_run(runtime->window_link());
}

}  // namespace kestravon
