#include "world/stars.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

// Full warp makes 10 attempts a frame; a speed restored from a hand-edited
// save must not turn the spawner into an endless loop.
constexpr int kMaxAttempts = 100;

// The level script names star pictures 1001 + kind and 1002 + kind; only
// kinds 0 to 7 stay inside the nine pictures there are.
constexpr int kLastStarKind = 7;

bool isStarPicture(int sprite) { return sprite >= 1001 && sprite <= 1009; }

}  // namespace

void spawnStars(GameState& g) {
  int attempts = std::clamp(roundi(g.speed), 1, kMaxAttempts);
  for (int i = 0; i < attempts; ++i) {
    int sprite = 0;
    if (g.inGame != 0) {
      if (R(laneNumber(g.starDensity)) != 0) continue;
      if (g.starKind < 0 || g.starKind > kLastStarKind) continue;  // no picture to show
      sprite = 1001 + g.starKind + R(1);
    } else {
      if (R(1) != 0) continue;
      sprite = 1001 + R(6);
    }
    int x = g.screenW + 50 + R(200);
    int y = R(g.screenH);
    int depth = 20 + R(40);
    AddStar(g, sprite, x, y, depth);
  }
}

void updateStars(GameState& g) {
  for (Walk<Star> w(g.starList); Star* s = w.next();) {
    s->x -= s->depth * g.speed * static_cast<float>(g.timeStep) / 10;
    if (s->x < -10) {
      w.remove();
      continue;
    }
  }
}

void drawStars(const GameState& g) {
  for (const Star& s : g.starList) {
    if (s.sprite < 1100) {
      if (!isStarPicture(s.sprite)) continue;
      int d = roundi(s.depth / 10);
      platform::zoomQuad(s.sprite, d, d);
      platform::drawQuad(s.sprite, roundi(s.x - s.depth / 20), roundi(s.y - s.depth / 20), 128);
    } else if (s.sprite > 1100) {
      int d = roundi(s.depth * 4);
      platform::zoomQuad(s.sprite, d, d);
      // A fresh opacity every frame makes the cloud shimmer.
      platform::drawQuad(s.sprite, roundi(s.x - s.depth * 2), roundi(s.y - s.depth * 2),
                         100 + R(56));
    }
  }
}
