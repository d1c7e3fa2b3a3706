// Message boxes for tests: each box is recorded and answered by the test.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace kestravon::test_support {

struct ShownBox {
  std::string caption;
  std::string text;
};

struct FakeMessageBoxes {
  std::mutex mutex;
  std::vector<ShownBox> shown;
  std::atomic<bool> answer_yes{true};

  std::vector<ShownBox> boxes() {
    std::lock_guard<std::mutex> lock(mutex);
    return shown;
  }
};

FakeMessageBoxes& fake_message_boxes();

}  // namespace kestravon::test_support
