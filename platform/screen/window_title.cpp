#include "platform/screen/window_title.h"

namespace kestravon {

void WindowTitle::set(std::string_view title) {
  // A seqlock of one writer: an odd version while the text changes. Each character
  // is stored with release, so a reader that sees it also sees the odd version.
  const unsigned version = version_.load(std::memory_order_relaxed);
  version_.store(version + 1, std::memory_order_relaxed);
  const std::size_t n = title.size() < kCapacity - 1 ? title.size() : kCapacity - 1;
  for (std::size_t i = 0; i < n; ++i) text_[i].store(title[i], std::memory_order_release);
  text_[n].store('\0', std::memory_order_release);
  version_.store(version + 2, std::memory_order_release);
}

bool WindowTitle::read(std::string& out, unsigned& version) const {
  const unsigned before = version_.load(std::memory_order_acquire);
  if (before == 0 || (before & 1)) return false;
  std::string text;
  for (const auto& c : text_) {
    const char ch = c.load(std::memory_order_acquire);
    if (ch == '\0') break;
    text.push_back(ch);
  }
  if (version_.load(std::memory_order_relaxed) != before) return false;
  out = text;
  version = before;
  return true;
}

}  // namespace kestravon
