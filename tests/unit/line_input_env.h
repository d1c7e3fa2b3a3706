// Feeds keys to the line input as a user would, a few at a time, and stops it once
// every key has been taken.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen/line_input.h"

namespace kestravon::test_support {

struct CriticalError {
  unsigned number;
};

class ScriptedKeys : public LineInputEnv {
 public:
  ScriptedKeys(KeyBuffer& keys, const std::vector<KeyEntry>& script) : keys_(keys) {
    pending_.assign(script.begin(), script.end());
    refill();
  }
  static std::vector<KeyEntry> typed(const std::string& text) {
    std::vector<KeyEntry> v;
    for (unsigned char c : text) v.push_back(KeyEntry{c, 0});
    return v;
  }

  bool stop_requested() const override { return stop_; }
  void sleep_ms(int milliseconds) override {
    sleeps.push_back(milliseconds);
    // Polling with nothing more to come: as if the window had been closed.
    if (pending_.empty() && milliseconds == kKeyPollMilliseconds) stop_ = true;
    refill();
  }
  [[noreturn]] void critical_error(unsigned number) override { throw CriticalError{number}; }

  std::vector<int> sleeps;

 private:
  void refill() {
    while (!pending_.empty() && keys_.push(pending_.front())) pending_.pop_front();
  }
  KeyBuffer& keys_;
  std::deque<KeyEntry> pending_;
  bool stop_ = false;
};

}  // namespace kestravon::test_support
