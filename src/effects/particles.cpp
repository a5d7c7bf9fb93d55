#include "effects/particles.h"

#include <cmath>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/platform.h"

void runParticlePass(GameState& g) {
  // Sparks add light to what is behind them instead of covering it.
  platform::setBlend(platform::Blend::Additive);
  const auto step = static_cast<float>(g.timeStep);
  for (Walk<Particle> w(g.particleList); Particle* p = w.next();) {
    if (modeOf(g) != Mode::Menu) {
      p->x += std::sin(p->angle * g.degToRad) * p->velocity / 10 * step;
      p->y += std::cos(p->angle * g.degToRad) * p->velocity / 10 * step;
      p->alpha = wrapAdd(p->alpha, wrapMul(-3, g.timeStep));
      p->size -= 0.33333334f * step;
    } else {
      // Behind the menu the sparks hang in place and burn down slowly.
      p->alpha = wrapAdd(p->alpha, -(wrapMul(3, g.timeStep) >> 1));
      p->size -= 0.33333334f * step / 2;
    }
    // Many particles share a quad, so each one sets its own zoom and turn.
    int edge = roundi(2 * p->size);
    platform::zoomQuad(p->sprite, edge, edge);
    platform::rotateQuad(p->sprite, wrapAdd(roundi(p->x * p->y), g.spinAngle));
    platform::drawQuad(p->sprite, roundi(p->x - p->size), roundi(p->y - p->size), p->alpha);
    if (p->alpha < 64 || p->size < 2.0f) w.remove();
  }
  platform::endBatch();
  platform::beginBatch();
}

void runPopupPass(GameState& g) {
  for (Walk<ScorePopup> w(g.popupList); ScorePopup* p = w.next();) {
    p->y -= 1.0f * static_cast<float>(g.timeStep);
    p->alpha = wrapAdd(p->alpha, wrapMul(-2, g.timeStep));
    float sway = std::sin((static_cast<float>(g.spinAngle) - p->y) * g.degToRad * 3) * 10;
    int x = roundi(p->x + sway);
    int y = roundi(p->y);
    platform::drawQuad(wrapAdd(sprite::kDigits, p->value), x, y, p->alpha);
    // The bright top layer burns off well before the number itself fades.
    float layer = p->alpha > 85 ? static_cast<float>(p->alpha - 85) * 3 / 2 : 0.0f;
    platform::drawQuad(wrapAdd(sprite::kBrightDigits, p->value), x, y, roundi(layer));
    if (p->alpha < 2) w.remove();
  }
  platform::endBatch();
}
