#include "frontend/title_cards.h"

#include <string>

#include "assets/text.h"
#include "core/game_state.h"
#include "core/level_layout.h"
#include "core/mode.h"
#include "core/texts.h"

void drawTitleCards(const GameState& g) {
  if (g.speed > 3.0f) {
    drawText(g, text(Text::Warp), 512, 384, TextStyle::Blinking);
    drawText(g, text(Text::PleaseWait), 512, 424, TextStyle::Blinking);
  }

  if (const TitleCard* card = findCard(g.titleCode)) {
    drawText(g, text(card->heading), 512, 200, TextStyle::TypedOut);
    drawText(g, "____________________", 512, 215, TextStyle::TypedOut);
    drawText(g, text(card->subtitle), 512, 270, TextStyle::TypedOut);
  }
}

void endJourneyAfterLastCard(GameState& g) {
  // The end card's last frame closes the journey; name entry takes over from
  // the next frame on.
  if (g.titleCode == card::kEnd && g.titleTimer == card::kFrames) endGame(g);
}
