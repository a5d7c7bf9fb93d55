// The keyboard rule both backends share: a key is held while it is down in
// this frame's snapshot, and reported released once, at the first query of
// that key after it went up. Each key keeps its own latch ("was down when I
// was last asked"), touched only by queries of that key, so a key pressed
// and let go between two of its queries is never reported.
#pragma once

#include <array>

namespace platform {

struct KeyState {
  std::array<bool, 256> down{};   // this frame's snapshot, by set-1 scan code
  std::array<bool, 256> latch{};  // down at this key's last release query

  // Snapshot writers use this so that codes outside 0..255 are dropped.
  void set(int scanCode, bool isDown);
  void clearSnapshot() { down.fill(false); }
  bool held(int scanCode) const;
  bool released(int scanCode);
};

}  // namespace platform
