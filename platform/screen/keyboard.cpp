/*
 * Runs one key press on the window thread: translate it, let it only clear a waiting pause when it
 * may, else push the entry or raise the request. The returned flag leaves only the full-screen
 * switch to the caller.
 */
#include "platform/screen/keyboard.h"

namespace kestravon {

bool apply_key_press(const KeyPress& key, Requests& requests, KeyBuffer& keys) {
  const KeyAction action = translate_key(key);
  if (action.kind != KeyAction::kPause && requests.pause.load() && ends_pause(key)) {
    requests.pause.store(false);  // the key only ends the pause
    return false;
  }
  switch (action.kind) {
    case KeyAction::kEntry:
      keys.push(action.entry);  // dropped when 15 entries wait
      return false;
    case KeyAction::kPause:
      requests.raise_pause();
      return false;
    case KeyAction::kEnd:
      requests.end.store(true);
      return false;
    case KeyAction::kToggleFullScreen:
      return true;
    case KeyAction::kNone:
      break;
  }
  return false;
}

}  // namespace kestravon
