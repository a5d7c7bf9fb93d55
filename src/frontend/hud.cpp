#include "frontend/hud.h"

#include <string>

#include "assets/text.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/texts.h"
#include "platform/platform.h"

void drawHud(const GameState& g) {
  // The five frames of the current shot, zoomed afresh each time because
  // the shot pass leaves its rotation on the same quads.
  int firstFrame = wrapAdd(g.weapon, sprite::kPlayerShots);
  for (int k = 0; k < 5; ++k) {
    platform::zoomQuad(wrapAdd(firstFrame, k), 12, 12);
    platform::drawQuad(wrapAdd(firstFrame, k), 0, 708 + 12 * k, 255);
  }
  drawText(g, text(Text::Kilometres) + std::to_string(journeyKm(g)), 0, 0, TextStyle::Left);
  drawText(g, text(Text::Points) + std::to_string(g.points), 650, 0, TextStyle::Left);
  drawText(g, text(Text::Weapon) + std::to_string(weaponLevel(g.weapon)), 30, 740, TextStyle::Left);
  drawText(g, text(Text::FireRate) + std::to_string(g.fireRate), 330, 740, TextStyle::Left);
  drawText(g, text(Text::Spread) + std::to_string(g.spread), 730, 740, TextStyle::Left);
}

void drawPauseNotice(const GameState& g) {
  drawText(g, text(Text::Paused), 512, 330, TextStyle::Centred);
}
