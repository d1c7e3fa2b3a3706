/*
 * Stands in for the native message boxes in tests. ask_yes_no and show_ok append each caption and
 * text to one shared record under its mutex, and ask_yes_no returns the test's answer_yes flag.
 * fail_to_start aborts.
 */
#include "fake_message_box.h"

#include <cstdlib>

#include "platform/native/message_box.h"

namespace kestravon {

namespace test_support {
FakeMessageBoxes& fake_message_boxes() {
  static FakeMessageBoxes boxes;
  return boxes;
}
}  // namespace test_support

bool ask_yes_no(const std::string& caption, const std::string& text) {
  auto& boxes = test_support::fake_message_boxes();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  boxes.shown.push_back({caption, text});
  return boxes.answer_yes.load();
}

void show_ok(const std::string& caption, const std::string& text) {
  auto& boxes = test_support::fake_message_boxes();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  boxes.shown.push_back({caption, text});
}

void fail_to_start(const std::string&) {
  std::abort();  // the tests start no program
}

}  // namespace kestravon
