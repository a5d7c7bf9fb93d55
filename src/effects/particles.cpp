#include "effects/particles.h"

#include <cmath>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/platform.h"

// Particles are game state, not decoration: whoever makes them (an object's
// debris, the menu's sparkles, the logo's cloud) draws their size, place,
// speed and heading from the game stream with R, in the frame's fixed order
// of draws; the autosave keeps them and the replay digest covers them. So
// more or fewer sparks, or sparks made another way, change the game that
// follows, and a recording made before no longer verifies. The passes here
// move and retire them; they draw nothing from either stream.
namespace {

// Many particles share a quad, so each one sets its own zoom and turn.
void drawSpark(const Particle& p, int spinAngle, int opacity) {
  int edge = roundi(2 * p.size);
  platform::zoomQuad(p.sprite, edge, edge);
  platform::rotateQuad(p.sprite, wrapAdd(roundi(p.x * p.y), spinAngle));
  platform::drawQuad(p.sprite, roundi(p.x - p.size), roundi(p.y - p.size), opacity);
}

void drawPopup(const GameState& g, const ScorePopup& p) {
  float sway = std::sin((static_cast<float>(g.spinAngle) - p.y) * g.degToRad * 3) * 10;
  int x = roundi(p.x + sway);
  int y = roundi(p.y);
  platform::drawQuad(wrapAdd(sprite::kDigits, p.value), x, y, p.alpha);
  // The bright top layer burns off well before the number itself fades.
  float layer = p.alpha > 85 ? static_cast<float>(p.alpha - 85) * 3 / 2 : 0.0f;
  platform::drawQuad(wrapAdd(sprite::kBrightDigits, p.value), x, y, roundi(layer));
}

}  // namespace

void runParticles(GameState& g, Sparks sparks) {
  const auto step = static_cast<float>(g.timeStep);
  for (Walk<Particle> w(g.particleList); Particle* p = w.next();) {
    const float rad = p->angle * g.degToRad;
    if (sparks == Sparks::Flying) {
      p->x += std::sin(rad) * p->velocity / 10 * step;
      p->y += std::cos(rad) * p->velocity / 10 * step;
      p->alpha = wrapAdd(p->alpha, wrapMul(-3, g.timeStep));
      p->size -= 0.33333334f * step;
    } else {
      // The logo's cloud spreads at its own pace, whatever the frame step.
      if (sparks == Sparks::Logo) {
        p->x += std::cos(rad) * p->velocity / 10;
        p->y += std::sin(rad) * p->velocity / 10;
      }
      p->alpha = wrapAdd(p->alpha, -(wrapMul(3, g.timeStep) >> 1));
      p->size -= 0.33333334f * step / 2;
    }
    // The streaks of the logo's outer phases stay faint.
    const int opacity = sparks == Sparks::Logo
                            ? roundi(std::pow(p->velocity, -0.2f) * static_cast<float>(p->alpha))
                            : p->alpha;
    drawSpark(*p, g.spinAngle, opacity);
    if (p->alpha < 64 || p->size < 2.0f) w.remove();
  }
}

void runParticlePass(GameState& g, Sparks sparks) {
  // Sparks add light to what is behind them instead of covering it.
  platform::setBlend(platform::Blend::Additive);
  runParticles(g, sparks);
  platform::endBatch();
  platform::beginBatch();
}

void runPopupPass(GameState& g) {
  for (Walk<ScorePopup> w(g.popupList); ScorePopup* p = w.next();) {
    p->y -= 1.0f * static_cast<float>(g.timeStep);
    p->alpha = wrapAdd(p->alpha, wrapMul(-2, g.timeStep));
    drawPopup(g, *p);
    if (p->alpha < 2) w.remove();
  }
  platform::endBatch();
}

void drawStillSparks(const GameState& g) {
  platform::setBlend(platform::Blend::Additive);
  for (const Particle& p : g.particleList) drawSpark(p, g.spinAngle, p.alpha);
  platform::endBatch();
  platform::beginBatch();
  for (const ScorePopup& p : g.popupList) drawPopup(g, p);
  platform::endBatch();
}
