// Which key presses become key buffer entries, requests or nothing.
#include "platform/screen/key_translation.h"

#include <gtest/gtest.h>

#include "platform/screen/keyboard.h"

namespace kestravon {
namespace {

// Builds a character key press, so translate_key reads the character field. The three modifier
// flags are as given, and every other field keeps its KeyPress default.
KeyPress ch(unsigned char c, bool shift = false, bool ctrl = false, bool alt = false) {
  KeyPress k;
  k.name = KeyName::kCharacter;
  k.character = c;
  k.shift = shift;
  k.ctrl = ctrl;
  k.alt = alt;
  return k;
}

// Builds a named, non-character key press with the given modifiers. Its character field stays at
// the KeyPress default.
KeyPress named(KeyName name, bool shift = false, bool ctrl = false, bool alt = false) {
  KeyPress k;
  k.name = name;
  k.shift = shift;
  k.ctrl = ctrl;
  k.alt = alt;
  return k;
}

// Builds a function key press for Fn. Alt is the only modifier it can set, which is all that the
// Alt+F4 cases need.
KeyPress function(int n, bool alt = false) {
  KeyPress k = named(KeyName::kFunction, false, false, alt);
  k.function = n;
  return k;
}

// Each case names the kind of action expected. For entries it also gives the code, and for
// extended entries (code 0) the scan code. For example, Up expects an entry with code 0 and scan
// 0x48.
TEST(KeyTranslation, Table) {
  using A = KeyAction;
  struct Case {
    const char* name;
    KeyPress key;
    A::Kind kind;
    unsigned code;  // for entries: the character code, 0 for an extended key
    unsigned scan;  // for extended entries: the key's PC scan code (set 1)
  };
  // Both presses are Ctrl+Num Lock and differ only in num_lock_was_on. The table expects Ctrl+Num
  // Lock switching the lock on to pause and switching it off to do nothing.
  KeyPress numlock_on = named(KeyName::kNumLock, false, true);
  KeyPress numlock_off = numlock_on;
  numlock_off.num_lock_was_on = true;
  // With Ctrl, a letter becomes its control code whatever its case (a is 1, Z is 26), and so do [
  // (27) and _ (31). A digit or a dot becomes nothing. With Alt, a letter or a digit becomes an
  // extended entry with its key's scan code, and a dot becomes nothing.
  const Case cases[] = {
      {"a", ch('a'), A::kEntry, 'a', 0},
      {"A", ch('A', true), A::kEntry, 'A', 0},
      {"comma", ch(','), A::kEntry, ',', 0},
      {"e acute", ch(0xE9), A::kEntry, 0xE9, 0},
      {"ctrl+a", ch('a', false, true), A::kEntry, 1, 0},
      {"ctrl+Z", ch('Z', true, true), A::kEntry, 26, 0},
      {"ctrl+h", ch('h', false, true), A::kEntry, 8, 0},
      {"ctrl+[", ch('[', false, true), A::kEntry, 27, 0},
      {"ctrl+_", ch('_', true, true), A::kEntry, 31, 0},
      {"ctrl+code given", ch(3, false, true), A::kEntry, 3, 0},
      {"ctrl+5", ch('5', false, true), A::kNone, 0, 0},
      {"ctrl+.", ch('.', false, true), A::kNone, 0, 0},
      // Alt with a letter: the letter's key, in each of the three letter rows.
      {"alt+q", ch('q', false, false, true), A::kEntry, 0, 0x10},
      {"alt+p", ch('p', false, false, true), A::kEntry, 0, 0x19},
      {"alt+a", ch('a', false, false, true), A::kEntry, 0, 0x1E},
      {"alt+l", ch('l', false, false, true), A::kEntry, 0, 0x26},
      {"alt+z", ch('z', false, false, true), A::kEntry, 0, 0x2C},
      {"alt+x", ch('x', false, false, true), A::kEntry, 0, 0x2D},
      {"alt+M", ch('M', true, false, true), A::kEntry, 0, 0x32},
      {"alt+1", ch('1', false, false, true), A::kEntry, 0, 0x78},
      {"alt+9", ch('9', false, false, true), A::kEntry, 0, 0x80},
      {"alt+0", ch('0', false, false, true), A::kEntry, 0, 0x81},
      {"alt+.", ch('.', false, false, true), A::kNone, 0, 0},
      {"Enter", named(KeyName::kEnter), A::kEntry, 13, 0},
      {"ctrl+Enter", named(KeyName::kEnter, false, true), A::kEntry, 10, 0},
      {"alt+Enter", named(KeyName::kEnter, false, false, true), A::kToggleFullScreen, 0, 0},
      {"Backspace", named(KeyName::kBackspace), A::kEntry, 8, 0},
      {"ctrl+Backspace", named(KeyName::kBackspace, false, true), A::kEntry, 0, 0x0E},
      {"Tab", named(KeyName::kTab), A::kEntry, 9, 0},
      {"shift+Tab", named(KeyName::kTab, true), A::kEntry, 0, 0x0F},
      {"ctrl+Tab", named(KeyName::kTab, false, true), A::kEntry, 0, 0x94},
      {"Escape", named(KeyName::kEscape), A::kEntry, 27, 0},
      {"Up", named(KeyName::kUp), A::kEntry, 0, 0x48},
      {"Down", named(KeyName::kDown), A::kEntry, 0, 0x50},
      {"Left", named(KeyName::kLeft), A::kEntry, 0, 0x4B},
      {"Right", named(KeyName::kRight), A::kEntry, 0, 0x4D},
      {"Home", named(KeyName::kHome), A::kEntry, 0, 0x47},
      {"End", named(KeyName::kEnd), A::kEntry, 0, 0x4F},
      {"Page Up", named(KeyName::kPageUp), A::kEntry, 0, 0x49},
      {"Page Down", named(KeyName::kPageDown), A::kEntry, 0, 0x51},
      {"Insert", named(KeyName::kInsert), A::kEntry, 0, 0x52},
      {"Delete", named(KeyName::kDelete), A::kEntry, 0, 0x53},
      {"F1", function(1), A::kEntry, 0, 0x3B},
      {"F2", function(2), A::kEntry, 0, 0x3C},
      {"F10", function(10), A::kEntry, 0, 0x44},
      {"F11", function(11), A::kEntry, 0, 0x85},
      {"F12", function(12), A::kEntry, 0, 0x86},
      {"F13", function(13), A::kNone, 0, 0},
      {"alt+F4", function(4, true), A::kEnd, 0, 0},
      {"Pause", named(KeyName::kPause), A::kPause, 0, 0},
      {"ctrl+Pause", named(KeyName::kPause, false, true), A::kEnd, 0, 0},
      {"Break", named(KeyName::kBreak, false, true), A::kEnd, 0, 0},
      {"ctrl+Num Lock on", numlock_on, A::kPause, 0, 0},
      {"ctrl+Num Lock off", numlock_off, A::kNone, 0, 0},
      {"Num Lock", named(KeyName::kNumLock), A::kNone, 0, 0},
      {"Caps Lock", named(KeyName::kOtherLock), A::kNone, 0, 0},
      {"Shift alone", named(KeyName::kModifier, true), A::kNone, 0, 0},
      {"other", named(KeyName::kOther), A::kNone, 0, 0},
  };
  // The kind is checked for every case. The code is checked only for entries, and the scan code
  // only for extended entries, so a character entry's scan field is never pinned here.
  for (const Case& c : cases) {
    const KeyAction a = translate_key(c.key);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    if (c.kind != A::kEntry) continue;
    EXPECT_EQ(a.entry.code, c.code) << c.name;
    if (c.code == 0) {
      EXPECT_EQ(a.entry.scan, c.scan) << c.name;
    }
  }
}

// Pause sets requests.pause and raises the event flag. A second Pause and Shift alone leave the
// pause on. The next key, x, only ends the pause and never reaches the buffer, while the key after
// it, y, is queued as usual.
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

// The key that ends a pause only ends it, whatever it would do otherwise: an end key
// (Ctrl+Break, as one window system reports it or the other) ends no program, and
// Alt+Enter switches nothing. Ctrl+Num Lock switched on keeps the pause, as Pause does.
TEST(Keyboard, AKeyThatEndsAPauseDoesNothingElse) {
  // Each case starts from a raised pause. Whatever the key, apply_key_press returns false, no end
  // is requested and nothing is queued. Only the keys marked ends clear the pause.
  KeyPress numlock_on = named(KeyName::kNumLock, false, true);
  const struct {
    const char* name;
    KeyPress key;
    bool ends;
  } cases[] = {
      {"ctrl+Pause", named(KeyName::kPause, false, true), true},
      {"Break", named(KeyName::kBreak, false, true), true},
      {"alt+F4", function(4, true), true},
      {"alt+Enter", named(KeyName::kEnter, false, false, true), true},
      {"Left", named(KeyName::kLeft), true},
      {"Pause", named(KeyName::kPause), false},
      {"ctrl+Num Lock on", numlock_on, false},
      {"Caps Lock", named(KeyName::kOtherLock), false},
  };
  // Fresh requests and a fresh buffer for each case keep one case's pause or keys out of the next.
  for (const auto& c : cases) {
    Requests requests;
    KeyBuffer keys;
    requests.raise_pause();
    EXPECT_FALSE(apply_key_press(c.key, requests, keys)) << c.name;
    EXPECT_EQ(requests.pause.load(), !c.ends) << c.name;
    EXPECT_FALSE(requests.end.load()) << c.name;
    KeyEntry e;
    EXPECT_FALSE(keys.pop(e)) << c.name;
  }
}

// Only Alt+Enter makes apply_key_press return true. Alt+F4 returns false but sets requests.end,
// and neither key queues anything.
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
