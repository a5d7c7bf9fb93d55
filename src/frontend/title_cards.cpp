#include "frontend/title_cards.h"

#include <string>

#include "assets/text.h"
#include "core/game_state.h"
#include "core/rules.h"

namespace {

struct TitleCard {
  int code;
  std::string heading;
  std::string subtitle;
};

// Every text is 20 characters, so heading, rule and subtitle type in and out
// in step. Code 21's heading really is spaced differently from 22 and 23.
const TitleCard* findCard(int code) {
  static const TitleCard cards[] = {
      {11, "  DIE ERSTE ABWEHR  "_cp, "  ASTEROIDENGÜRTEL  "_cp},
      {12, "  DIE ERSTE ABWEHR  "_cp, "DIE  SEKUNDÄRFIGHTER"_cp},
      {13, "  DIE ERSTE ABWEHR  "_cp, " DIE  PRIMÄRFIGHTER "_cp},
      {14, "  DIE ERSTE ABWEHR  "_cp, " KLEINER SCHUTZWALL "_cp},
      {21, "  DIE ZWEITE ABWEHR "_cp, " DIE SCHARFSCHÜTZEN "_cp},
      {22, " DIE  ZWEITE ABWEHR "_cp, "    KUGELFIGHTER    "_cp},
      {23, " DIE  ZWEITE ABWEHR "_cp, " KLEINER SCHUTZWALL "_cp},
      {31, "    DIE GASWOLKE    "_cp, "    DAS VERSTECK    "_cp},
      {32, "    DIE GASWOLKE    "_cp, "    MAGNETMIENEN    "_cp},
      {33, "    DIE GASWOLKE    "_cp, "   DIE GASWÄCHTER   "_cp},
      {41, " AM  ANDROMEDANEBEL "_cp, " DIE  KÖNIGSFIGHTER "_cp},
      {42, " AM  ANDROMEDANEBEL "_cp, "   DIE AUSWEICHER   "_cp},
      {43, " AM  ANDROMEDANEBEL "_cp, "   DIE  STATIONEN   "_cp},
      {51, "   DIE DUNKELHEIT   "_cp, "    DIE PHANTOME    "_cp},
      {52, "   DIE DUNKELHEIT   "_cp, "   GROSSE  MIENEN   "_cp},
      {53, "   DIE DUNKELHEIT   "_cp, "     DIE ALIENS     "_cp},
      {61, "     E  N  D  E     "_cp, "                    "_cp},
  };
  for (const TitleCard& card : cards)
    if (card.code == code) return &card;
  return nullptr;
}

constexpr int kEndCard = 61;
constexpr int kCardFrames = 500;

}  // namespace

void drawTitleCards(const GameState& g) {
  if (g.speed > 3.0f) {
    drawText(g, ">>> WARPFLUG <<<", 512, 384, 3);
    drawText(g, "  BITTE WARTEN  ", 512, 424, 3);
  }

  if (const TitleCard* card = findCard(g.titleCode)) {
    drawText(g, card->heading, 512, 200, 2);
    drawText(g, "____________________", 512, 215, 2);
    drawText(g, card->subtitle, 512, 270, 2);
  }
}

void endJourneyAfterLastCard(GameState& g) {
  // The end card's last frame closes the journey; name entry takes over from
  // the next frame on.
  if (g.titleCode == kEndCard && g.titleTimer == kCardFrames) g.gameOverPhase = 1;
}
