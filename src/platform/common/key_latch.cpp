/*
 * Checks each scan code against 0..255 before touching the arrays, so a code outside reads as
 * neither held nor released.
 */
#include "platform/common/key_latch.h"

namespace platform {

namespace {
bool inRange(int scanCode) { return scanCode >= 0 && scanCode < 256; }
}  // namespace

void KeyState::set(int scanCode, bool isDown) {
  if (inRange(scanCode)) down[static_cast<unsigned>(scanCode)] = isDown;
}

bool KeyState::held(int scanCode) const {
  return inRange(scanCode) && down[static_cast<unsigned>(scanCode)];
}

bool KeyState::released(int scanCode) {
  if (!inRange(scanCode)) return false;
  auto i = static_cast<unsigned>(scanCode);
  if (down[i]) {
    latch[i] = true;
    return false;
  }
  bool wasDown = latch[i];
  // Clearing the latch makes further queries return false until one has seen the key down again.
  latch[i] = false;
  return wasDown;
}

}  // namespace platform
