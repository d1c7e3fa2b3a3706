// Start-up: the executable's folder becomes the current directory, the display is
// opened, the main module starts on the driver thread beside the refresh and
// timed-event threads, and the first thread becomes the window thread.
#include <thread>

#include "driver/main_module.h"
#include "platform/runtime.h"
#include "platform/startup.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  using namespace kestravon;
  enter_executable_folder();
  window_init(argc, argv);
  // Lives until the process ends; the threads are never joined.
  auto* runtime = new Runtime;
  runtime->start_threads();
  std::thread([runtime] { run_main_module(*runtime); }).detach();
  window_run(*runtime);
}
