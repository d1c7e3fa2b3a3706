/*
 * Maps each key press the window reports to a KeyAction: a buffer entry with a character code, an
 * extended entry with code 0 and a scan code, a request (pause, end, full screen) or nothing.
 * translate_key dispatches on the key's name; typed characters go through character_action, which
 * handles Alt before Ctrl, and function keys through function_scan. ends_pause decides separately
 * which presses only clear a waiting pause.
 */
#include "platform/screen/key_translation.h"

#include <cstring>

namespace kestravon {

namespace {

// Scan codes of the PC keyboard that go with the extended entries.
constexpr unsigned char kScanBackspace = 0x0E;
constexpr unsigned char kScanTab = 0x0F;
constexpr unsigned char kScanCtrlTab = 0x94;
constexpr unsigned char kScanAltDigitOne = 0x78;  // Alt+1 .. Alt+9, then Alt+0

// Plain characters leave the scan code at 0; only extended entries need one.
KeyAction entry(unsigned char code, unsigned char scan = 0) {
  KeyAction a;
  a.kind = KeyAction::kEntry;
  a.entry = KeyEntry{code, scan};
  return a;
}
KeyAction extended(unsigned char scan) {
  return entry(0, scan);
}
KeyAction action(KeyAction::Kind kind) {
  KeyAction a;
  a.kind = kind;
  return a;
}

// The index in the table gives the scan code, and Shift does not matter: 'A' is lowered to 'a' by
// OR-ing 0x20, found at index 14, and gives 0x10 + 14 = 0x1E. A byte not in the table gives 0.
unsigned char letter_scan(unsigned char letter) {
  static const char kRows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
  const unsigned char lower = static_cast<unsigned char>(letter | 0x20);
  for (unsigned i = 0; i < sizeof kRows - 1; ++i)
    if (kRows[i] == static_cast<char>(lower)) return static_cast<unsigned char>(0x10 + i);
  return 0;
}

bool is_letter(unsigned char c) {
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

KeyAction character_action(const KeyPress& k) {
  const unsigned char c = k.character;
  if (k.alt) {
    // Ctrl and Alt together give nothing, whatever the character.
    if (k.ctrl) return action(KeyAction::kNone);
    if (is_letter(c)) return extended(letter_scan(c));
    if (is_digit(c))
      return extended(static_cast<unsigned char>(kScanAltDigitOne + (c == '0' ? 9 : c - '1')));
    return action(KeyAction::kNone);
  }
  if (k.ctrl) {
    // Ctrl gives a control code only with a letter and with [ \ ] ^ _ .
    if (c >= 1 && c < 32) return entry(c);
    // Masking with 0x1F turns 'c' (0x63) into 3 and '[' (0x5B) into 27. The c != 0 test is needed
    // because strchr finds the terminator when asked for 0.
    if (is_letter(c) || (c != 0 && std::strchr("[\\]^_", c) != nullptr))
      return entry(static_cast<unsigned char>(c & 0x1F));
    return action(KeyAction::kNone);
  }
  if (c == 0) return action(KeyAction::kNone);
  return entry(c);
}

unsigned char function_scan(int n) {
  // F1 to F10 take consecutive codes from 0x3B, while F11 and F12 lie elsewhere; any other number
  // gives 0, which translate_key turns into no action.
  if (n >= 1 && n <= 10) return static_cast<unsigned char>(0x3B + n - 1);
  if (n == 11) return 0x85;
  if (n == 12) return 0x86;
  return 0;
}

}  // namespace

KeyAction translate_key(const KeyPress& k) {
  switch (k.name) {
    case KeyName::kCharacter:
      return character_action(k);
    case KeyName::kEnter:
      if (k.alt) return action(KeyAction::kToggleFullScreen);
      // Ctrl+Enter gives 10, a code that the line input ignores.
      return entry(k.ctrl ? 10 : 13);
    case KeyName::kBackspace:
      if (k.alt) return action(KeyAction::kNone);
      return k.ctrl ? extended(kScanBackspace) : entry(8);
    case KeyName::kTab:
      if (k.alt) return action(KeyAction::kNone);
      if (k.ctrl) return extended(kScanCtrlTab);
      return k.shift ? extended(kScanTab) : entry(9);
    case KeyName::kEscape:
      return (k.alt || k.ctrl) ? action(KeyAction::kNone) : entry(27);
    case KeyName::kUp:
      return extended(0x48);
    case KeyName::kDown:
      return extended(0x50);
    case KeyName::kLeft:
      return extended(0x4B);
    case KeyName::kRight:
      return extended(0x4D);
    case KeyName::kHome:
      return extended(0x47);
    case KeyName::kEnd:
      return extended(0x4F);
    case KeyName::kPageUp:
      return extended(0x49);
    case KeyName::kPageDown:
      return extended(0x51);
    case KeyName::kInsert:
      return extended(0x52);
    case KeyName::kDelete:
      return extended(0x53);
    case KeyName::kFunction:
      // Alt+F4 is checked first, so it ends the program instead of becoming the extended F4 entry.
      if (k.alt && k.function == 4) return action(KeyAction::kEnd);
      if (function_scan(k.function) == 0) return action(KeyAction::kNone);
      return extended(function_scan(k.function));
    case KeyName::kPause:
      return action(k.ctrl ? KeyAction::kEnd : KeyAction::kPause);
    case KeyName::kBreak:
      return action(KeyAction::kEnd);
    case KeyName::kNumLock:
      // Switching Num Lock on while Ctrl is held acts as Pause.
      return action(k.ctrl && !k.num_lock_was_on ? KeyAction::kPause : KeyAction::kNone);
    case KeyName::kOtherLock:
    case KeyName::kModifier:
    case KeyName::kOther:
      break;
  }
  return action(KeyAction::kNone);
}

bool ends_pause(const KeyPress& k) {
  switch (k.name) {
    case KeyName::kPause:
      // Ctrl+Pause is Break (some window systems report it as Pause with Ctrl):
      // like any other key it only ends the pause, and ends no program.
      return k.ctrl;
    case KeyName::kNumLock:
    case KeyName::kOtherLock:
    case KeyName::kModifier:
      return false;
    default:
      return true;
  }
}

}  // namespace kestravon
