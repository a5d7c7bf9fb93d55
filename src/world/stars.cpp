#include "world/stars.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

// Full warp makes 10 attempts a frame; a speed restored from a hand-edited
// save must not turn the spawner into an endless loop.
constexpr int kMaxAttempts = 100;

// Star kind k of the level script shows star pictures k and k + 1 counted
// from 0 at the first; only kinds 0 to 7 stay inside the nine pictures there
// are.
constexpr int kLastStarKind = 7;

bool isStarPicture(int n) { return n >= sprite::kFirstStar && n <= sprite::kLastStar; }

}  // namespace

void spawnStars(GameState& g, bool scripted) {
  int attempts = std::clamp(roundi(g.speed), 1, kMaxAttempts);
  for (int i = 0; i < attempts; ++i) {
    int picture = 0;
    if (scripted) {
      if (R(laneNumber(g.starDensity)) != 0) continue;
      if (g.starKind < 0 || g.starKind > kLastStarKind) continue;  // no picture to show
      picture = sprite::kFirstStar + g.starKind + R(1);
    } else {
      if (R(1) != 0) continue;
      picture = sprite::kFirstStar + R(6);
    }
    int x = spawnX(g);
    int y = R(g.screenH);
    int depth = 20 + R(40);
    AddStar(g, picture, x, y, depth);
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
    if (s.sprite < sprite::kNebula) {
      if (!isStarPicture(s.sprite)) continue;
      int d = roundi(s.depth / 10);
      platform::zoomQuad(s.sprite, d, d);
      platform::drawQuad(s.sprite, roundi(s.x - s.depth / 20), roundi(s.y - s.depth / 20), 128);
    } else {
      int d = roundi(s.depth * 4);
      platform::zoomQuad(s.sprite, d, d);
      // A fresh opacity every frame makes the cloud shimmer.
      platform::drawQuad(s.sprite, roundi(s.x - s.depth * 2), roundi(s.y - s.depth * 2),
                         100 + visualR(56));
    }
  }
}
