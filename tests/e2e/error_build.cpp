// A test build of the program whose header colour step fails: set_color is asked
// for a foreground of 32, which raises runtime error 5 at step 3 on every menu
// cycle, followed by a second error that must be dropped while the first waits.
#include "app/program.h"
#include "platform/runtime/runtime.h"
#include "tests/support/forwarding_platform.h"

namespace {

class FailingHeaderColour : public kestravon::test_support::ForwardingPlatform {
 public:
  explicit FailingHeaderColour(kestravon::Runtime& runtime)
      : ForwardingPlatform(runtime), runtime_(runtime) {}

  void set_color(unsigned foreground, unsigned background, unsigned border, int mask) override {
    if (background == 1) {
      ForwardingPlatform::set_color(32, background, border, mask);
      runtime_.raise_error(6);
      return;
    }
    ForwardingPlatform::set_color(foreground, background, border, mask);
  }

 private:
  kestravon::Runtime& runtime_;
};

kestravon::Platform& wrap(kestravon::Runtime& runtime) {
  return *new FailingHeaderColour(runtime);
}

}  // namespace

int main(int argc, char** argv) {
  kestravon::run_program(argc, argv, wrap);
}
