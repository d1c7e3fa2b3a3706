// Turns a key press, as the window system reports it, into what the program does
// with it: a key buffer entry, a request, a switch to full screen, or nothing.
#pragma once

#include "platform/screen/key_buffer.h"

namespace kestravon {

enum class KeyName {
  kCharacter,  // a key that types `character`
  kEnter,
  kBackspace,
  kTab,
  kEscape,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kFunction,  // F1 to F12, numbered in `function`
  kPause,
  kBreak,  // Ctrl+Pause on keyboards that report it as a key of its own
  kNumLock,
  kOtherLock,  // Caps Lock, Scroll Lock
  kModifier,   // Shift, Ctrl, Alt, ... pressed alone
  kOther,      // anything without a meaning here
};

struct KeyPress {
  KeyName name = KeyName::kOther;
  // For kCharacter: the byte the key types with Shift applied but not Ctrl or
  // Alt; a window system that has applied Ctrl already may pass the control code.
  unsigned char character = 0;
  int function = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock_was_on = false;  // for kNumLock: its state before this press
};

struct KeyAction {
  enum Kind { kNone, kEntry, kPause, kEnd, kToggleFullScreen };
  Kind kind = kNone;
  KeyEntry entry;
};

KeyAction translate_key(const KeyPress& key);

// A key press that may end a pause request: any but Pause itself, the lock keys and
// the modifiers pressed alone. A key that ends a pause does nothing else.
bool ends_pause(const KeyPress& key);

}  // namespace kestravon
