// A plain model of the line input's rules, for checking the real one against it:
// it keeps the typed text, tries every key on it, refuses a key whose result breaks
// a rule, and reads the answer off the text at the end.
#pragma once

#include <cstddef>
#include <string>

#include "platform/screen/key_buffer.h"

namespace kestravon::test_support {

class LineModel {
 public:
  // Takes one key. Returns false when the key was Enter: the line has ended.
  bool take(KeyEntry key) {
    const unsigned char c = key.code;
    if (c == 0) return true;  // an extended key
    if (c == 13) return false;
    if (c == 8) {
      if (!text_.empty()) text_.pop_back();
    } else if (c == 9) {
      const std::size_t blanks = 8 - text_.size() % 8;
      for (std::size_t i = 0; i < blanks; ++i) offer(' ');
    } else if (c == 7 || c == 10 || c == 11 || c == 12 || (c >= 28 && c <= 31)) {
      // nothing stored
    } else {
      offer(static_cast<char>(c));
    }
    return true;
  }

  const std::string& text() const { return text_; }

  // The answer the text gives: all of it, or, when it opens with a double quote,
  // what stands between the opening quote and the closing one (or the end).
  std::string answer() const {
    if (text_.empty() || text_[0] != '"') return text_;
    std::string inside;
    for (std::size_t i = 1; i < text_.size() && text_[i] != '"'; ++i) inside += text_[i];
    return inside;
  }

 private:
  void offer(char c) {
    const std::string longer = text_ + c;
    if (allowed(longer)) text_ = longer;
  }

  // Walks the text once: outside quotes a comma is refused; a quoted text opens only
  // at the first character; after its closing quote nothing may follow.
  static bool allowed(const std::string& text) {
    if (text.size() > 255) return false;
    enum { kPlain, kInQuotes, kClosed } state = kPlain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (state == kClosed) return false;
      if (state == kPlain) {
        if (c == '"' && i == 0) {
          state = kInQuotes;
        } else if (c == ',') {
          return false;
        }
      } else if (c == '"') {
        state = kClosed;
      }
    }
    return true;
  }

  std::string text_;
};

}  // namespace kestravon::test_support
