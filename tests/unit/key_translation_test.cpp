// Which key presses become key buffer entries, requests or nothing.
#include "platform/key_translation.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace kestravon {
namespace {

KeyPress ch(unsigned char c, bool shift = false, bool ctrl = false, bool alt = false) {
  KeyPress k;
  k.name = KeyName::kCharacter;
  k.character = c;
  k.shift = shift;
  k.ctrl = ctrl;
  k.alt = alt;
  return k;
}

KeyPress named(KeyName name, bool shift = false, bool ctrl = false, bool alt = false) {
  KeyPress k;
  k.name = name;
  k.shift = shift;
  k.ctrl = ctrl;
  k.alt = alt;
  return k;
}

KeyPress function(int n, bool alt = false) {
  KeyPress k = named(KeyName::kFunction, false, false, alt);
  k.function = n;
  return k;
}

TEST(KeyTranslation, Table) {
  using A = KeyAction;
  struct Case {
    const char* name;
    KeyPress key;
    A::Kind kind;
    unsigned code;  // for entries
    bool extended;
  };
  KeyPress numlock_on = named(KeyName::kNumLock, false, true);
  KeyPress numlock_off = numlock_on;
  numlock_off.num_lock_was_on = true;
  const Case cases[] = {
      {"a", ch('a'), A::kEntry, 'a', false},
      {"A", ch('A', true), A::kEntry, 'A', false},
      {"comma", ch(','), A::kEntry, ',', false},
      {"e acute", ch(0xE9), A::kEntry, 0xE9, false},
      {"ctrl+a", ch('a', false, true), A::kEntry, 1, false},
      {"ctrl+Z", ch('Z', true, true), A::kEntry, 26, false},
      {"ctrl+h", ch('h', false, true), A::kEntry, 8, false},
      {"ctrl+[", ch('[', false, true), A::kEntry, 27, false},
      {"ctrl+_", ch('_', true, true), A::kEntry, 31, false},
      {"ctrl+code given", ch(3, false, true), A::kEntry, 3, false},
      {"ctrl+5", ch('5', false, true), A::kNone, 0, false},
      {"ctrl+.", ch('.', false, true), A::kNone, 0, false},
      {"alt+x", ch('x', false, false, true), A::kEntry, 0, true},
      {"alt+1", ch('1', false, false, true), A::kEntry, 0, true},
      {"alt+.", ch('.', false, false, true), A::kNone, 0, false},
      {"Enter", named(KeyName::kEnter), A::kEntry, 13, false},
      {"ctrl+Enter", named(KeyName::kEnter, false, true), A::kEntry, 10, false},
      {"alt+Enter", named(KeyName::kEnter, false, false, true), A::kToggleFullScreen, 0, false},
      {"Backspace", named(KeyName::kBackspace), A::kEntry, 8, false},
      {"ctrl+Backspace", named(KeyName::kBackspace, false, true), A::kEntry, 0, true},
      {"Tab", named(KeyName::kTab), A::kEntry, 9, false},
      {"shift+Tab", named(KeyName::kTab, true), A::kEntry, 0, true},
      {"ctrl+Tab", named(KeyName::kTab, false, true), A::kEntry, 0, true},
      {"Escape", named(KeyName::kEscape), A::kEntry, 27, false},
      {"Left", named(KeyName::kLeft), A::kEntry, 0, true},
      {"Delete", named(KeyName::kDelete), A::kEntry, 0, true},
      {"Page Down", named(KeyName::kPageDown), A::kEntry, 0, true},
      {"F1", function(1), A::kEntry, 0, true},
      {"F12", function(12), A::kEntry, 0, true},
      {"alt+F4", function(4, true), A::kEnd, 0, false},
      {"Pause", named(KeyName::kPause), A::kPause, 0, false},
      {"ctrl+Pause", named(KeyName::kPause, false, true), A::kEnd, 0, false},
      {"Break", named(KeyName::kBreak, false, true), A::kEnd, 0, false},
      {"ctrl+Num Lock on", numlock_on, A::kPause, 0, false},
      {"ctrl+Num Lock off", numlock_off, A::kNone, 0, false},
      {"Num Lock", named(KeyName::kNumLock), A::kNone, 0, false},
      {"Caps Lock", named(KeyName::kOtherLock), A::kNone, 0, false},
      {"Shift alone", named(KeyName::kModifier, true), A::kNone, 0, false},
      {"other", named(KeyName::kOther), A::kNone, 0, false},
  };
  for (const Case& c : cases) {
    const KeyAction a = translate_key(c.key);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    if (c.kind != A::kEntry) continue;
    EXPECT_EQ(a.entry.extended(), c.extended) << c.name;
    if (c.extended) {
      EXPECT_NE(a.entry.scan, 0) << c.name;
    } else {
      EXPECT_EQ(a.entry.code, c.code) << c.name;
    }
  }
}

TEST(Keyboard, PauseIsEndedByTheNextKeyWhichIsConsumed) {
  Requests requests;
  KeyBuffer keys;
  KeyEntry e;
  apply_key_press(named(KeyName::kPause), requests, keys);
  EXPECT_TRUE(requests.pause);
  EXPECT_NE(requests.event_flag.load(), 0u);
  apply_key_press(named(KeyName::kPause), requests, keys);     // a second Pause keeps it
  apply_key_press(named(KeyName::kModifier), requests, keys);  // so does Shift alone
  EXPECT_TRUE(requests.pause);
  apply_key_press(ch('x'), requests, keys);
  EXPECT_FALSE(requests.pause);
  EXPECT_FALSE(keys.pop(e));  // consumed
  apply_key_press(ch('y'), requests, keys);
  ASSERT_TRUE(keys.pop(e));
  EXPECT_EQ(e.code, 'y');
}

TEST(Keyboard, RequestsAndFullScreen) {
  Requests requests;
  KeyBuffer keys;
  EXPECT_TRUE(apply_key_press(named(KeyName::kEnter, false, false, true), requests, keys));
  EXPECT_FALSE(apply_key_press(function(4, true), requests, keys));
  EXPECT_TRUE(requests.end);
  KeyEntry e;
  EXPECT_FALSE(keys.pop(e));
}

}  // namespace
}  // namespace kestravon
