// The title the window should carry: set by the driver thread, read by the window
// thread, which retitles the window when it changes. No lock: one writer, and a
// version that is odd while the text changes.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestravon {

class WindowTitle {
 public:
  static constexpr std::size_t kCapacity = 256;  // longer titles are cut

  // On the driver thread.
  void set(std::string_view title);

  // On the window thread: the title, and a version that changes with every new
  // one. False when no title has been set yet, or while one is being set.
  bool read(std::string& out, unsigned& version) const;

 private:
  std::array<std::atomic<char>, kCapacity> text_{};
  std::atomic<unsigned> version_{0};
};

}  // namespace kestravon
