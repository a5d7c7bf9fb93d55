#include <memory>

#include "core/game_state.h"
#include "shell/frame.h"
#include "shell/startup.h"

int main() {
  // The record with its lists is large; keep it off the stack.
  auto g = std::make_unique<GameState>();
  if (startup(*g)) {
    runFrameLoop(*g);
    shutdown(*g);
  }
  // Every way out ends with 0, also a failed service check.
  return 0;
}
